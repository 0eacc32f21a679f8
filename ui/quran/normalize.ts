// The one form that both the search index and every query are brought to before comparing.

const MARK = /^[\u0610-\u061A\u064B-\u065F\u0670\u06D6-\u06ED\u0640]$/;
const ALEF_FORM = /^[\u0622\u0623\u0625\u0671]$/;
const FOLDED: Record<string, string> = {
  "\u0649": "\u064A",
  "\u0629": "\u0647",
  "\u0624": "\u0648",
  "\u0626": "\u064A",
};
const ARABIC_INDIC_DIGIT = /^[\u0660-\u0669]$/;
const WORD_PART = /^[\p{L}\p{N}\s:]$/u;
const SPACE_RUN = /\s+/g;

// How one character reads for the search: "" for a mark, a space for what is not part of a
// word, otherwise the letter form or digit it is compared as.
function foldCharacter(ch: string): string {
  if (MARK.test(ch)) return "";
  if (ALEF_FORM.test(ch)) return "\u0627";
  const folded = FOLDED[ch];
  if (folded !== undefined) return folded;
  if (ARABIC_INDIC_DIGIT.test(ch)) return String(ch.charCodeAt(0) - 0x0660);
  return WORD_PART.test(ch) ? ch : " ";
}

/**
 * Strips marks, folds the letter forms people type interchangeably, makes Arabic-Indic digits
 * ASCII and leaves letters, numbers, colons and single spaces. A mark is dropped, never made a
 * space, so it never splits a word.
 */
export function normalizeArabic(text: string): string {
  let folded = "";
  for (const ch of text) folded += foldCharacter(ch);
  return folded.replace(SPACE_RUN, " ").trim();
}

/**
 * A word in the search's form, with where each of its characters came from: `from[i]` is the
 * UTF-16 index in `word` of the character `text[i]` was made from; the marks after a letter
 * belong to it. A word only: what is not part of a word is left out.
 */
export function foldWordWithSources(word: string): { text: string; from: number[] } {
  let text = "";
  const from: number[] = [];
  let at = 0;
  for (const ch of word) {
    const folded = foldCharacter(ch);
    if (folded !== "" && folded !== " ")
      for (const unit of folded) {
        text += unit;
        from.push(at);
      }
    at += ch.length;
  }
  return { text, from };
}
