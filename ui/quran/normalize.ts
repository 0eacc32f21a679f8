// The one form that both the search index and every query are brought to before comparing.

const MARKS = /[\u0610-\u061A\u064B-\u065F\u0670\u06D6-\u06ED\u0640]/g;
const ALEF_FORMS = /[\u0622\u0623\u0625\u0671]/g;
const ARABIC_INDIC_DIGIT = /[\u0660-\u0669]/g;
const NOT_WORD = /[^\p{L}\p{N}\s:]/gu;
const SPACE_RUN = /\s+/g;

/**
 * Strips marks, folds the letter forms people type interchangeably, makes Arabic-Indic digits
 * ASCII and leaves letters, numbers, colons and single spaces. The order matters: marks go
 * before punctuation becomes a space, so a mark never splits a word.
 */
export function normalizeArabic(text: string): string {
  return text
    .replace(MARKS, "")
    .replace(ALEF_FORMS, "\u0627")
    .replaceAll("\u0649", "\u064A")
    .replaceAll("\u0629", "\u0647")
    .replaceAll("\u0624", "\u0648")
    .replaceAll("\u0626", "\u064A")
    .replace(ARABIC_INDIC_DIGIT, (digit) => String(digit.charCodeAt(0) - 0x0660))
    .replace(NOT_WORD, " ")
    .replace(SPACE_RUN, " ")
    .trim();
}
