// Latin place names as people type them: without accents, in lower case, hyphens read as spaces.

const COMBINING_MARKS = /[\u0300-\u036F]/g;
const APOSTROPHES = /['’‘`ʻʼ.]/g;
const SEPARATORS = /[-‐–_\s]+/g;

/** Letters that decomposition leaves whole. */
const LETTERS: Readonly<Record<string, string>> = {
  ß: "ss",
  æ: "ae",
  œ: "oe",
  ø: "o",
  đ: "d",
  ð: "d",
  þ: "th",
  ł: "l",
  ı: "i",
};
const SPECIAL = new RegExp(`[${Object.keys(LETTERS).join("")}]`, "g");

/** "São Paulo" → "sao paulo", "Al-Madīnah" → "al madinah", "Sana'a" → "sanaa", "Øst" → "ost". */
export function foldLatin(text: string): string {
  return text
    .normalize("NFD")
    .replace(COMBINING_MARKS, "")
    .toLowerCase()
    .replace(SPECIAL, (c) => LETTERS[c])
    .replace(APOSTROPHES, "")
    .replace(SEPARATORS, " ")
    .trim();
}
