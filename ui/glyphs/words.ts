// A shaped line cut into its words at the spaces: each word keeps the glyphs and positions it
// got from shaping the whole line, so nothing moves against a drawing of the line in one piece.
import type { PlacedGlyph } from "./outlines";

/** A glyph as the shaper gives it: visual order, left to right; `cluster` is a UTF-16 index. */
export interface ShaperGlyph {
  id: number;
  cluster: number;
  xAdvance: number;
  xOffset: number;
  yOffset: number;
  /** Which of the face's fonts the glyph is from, when it has more than one. */
  font?: number;
}

export interface WordGlyphs {
  text: string;
  /** UTF-16 index of the word's first character in the line. */
  start: number;
  /** The word's advance, in font units. */
  width: number;
  glyphs: PlacedGlyph[];
  /** Some character of the word has no glyph in the face (it drew the font's empty box). */
  missing: boolean;
}

/** The line in logical order: words, and the white space between them as it was. */
export type LinePiece = WordGlyphs | string;

// Breakable white space only: a no-break space keeps the verse number with its last word.
const SPACE = /[ \t\n\r]+/g;

// In the right-to-left lines the interface has, Latin letters and digits read left to right,
// and so does whatever is set apart between U+2066-2068 and U+2069; a separator between two
// such characters stays with them (١٨٫٥, 0.0.8, all-the-cities).
const LATIN = /[0-9A-Za-z\u00C0-\u024F]/;
const ARABIC_DIGIT = /[\u0660-\u0669\u06F0-\u06F9]/;
const SEPARATOR = /[.,:/\-\u066B\u066C]/;

/**
 * For each UTF-16 index of `text`, whether it reads left to right: Latin letters and European
 * digits (and Arabic digits with `arabicDigits`), separators between two of them, and all that
 * is set apart as left to right.
 */
export function leftToRightFlags(text: string, arabicDigits: boolean): Uint8Array {
  const flags = new Uint8Array(text.length);
  let depth = 0;
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (c >= "\u2066" && c <= "\u2068") depth++;
    const inside = depth > 0;
    if (c === "\u2069") depth = Math.max(0, depth - 1);
    flags[i] = inside || LATIN.test(c) || (arabicDigits && ARABIC_DIGIT.test(c)) ? 1 : 0;
  }
  for (let i = 1; i + 1 < text.length; i++)
    if (!flags[i] && SEPARATOR.test(text[i]) && flags[i - 1] && flags[i + 1]) flags[i] = 1;
  return flags;
}

/** Splits `text` into words and spaces, and hands each word the glyphs of its characters. */
export function cutWords(text: string, glyphs: readonly ShaperGlyph[]): LinePiece[] {
  const pieces: LinePiece[] = [];
  const words: WordGlyphs[] = [];
  // word of each UTF-16 index; spaces map to -1
  const wordAt = new Int32Array(text.length).fill(-1);
  let from = 0;
  const addWord = (end: number) => {
    if (end <= from) return;
    for (let i = from; i < end; i++) wordAt[i] = words.length;
    const word = { text: text.slice(from, end), start: from, width: 0, glyphs: [], missing: false };
    words.push(word);
    pieces.push(word);
  };
  // Latin text is a word of its own even where no space parts it from Arabic or punctuation
  // («(KFGQPC»), so the page can set it left to right with its Latin neighbours.
  const latin = leftToRightFlags(text, false);
  const addWords = (end: number) => {
    for (let i = from + 1; i < end; i++) {
      if (latin[i] === latin[i - 1]) continue;
      addWord(i);
      from = i;
    }
    addWord(end);
  };
  for (const space of text.matchAll(SPACE)) {
    addWords(space.index);
    pieces.push(space[0]);
    from = space.index + space[0].length;
  }
  addWords(text.length);

  // Glyphs of a word lie together in visual order; its left edge is where the first one starts.
  let pen = 0;
  const left = new Float64Array(words.length).fill(NaN);
  for (const glyph of glyphs) {
    const index = wordAt[glyph.cluster] ?? -1;
    if (index >= 0) {
      const word = words[index];
      if (Number.isNaN(left[index])) left[index] = pen;
      const x = pen - left[index] + glyph.xOffset;
      word.glyphs.push({
        id: glyph.id,
        x,
        y: glyph.yOffset,
        ...(glyph.font ? { font: glyph.font } : {}),
      });
      word.width += glyph.xAdvance;
      if (glyph.id === 0) word.missing = true;
    }
    pen += glyph.xAdvance;
  }
  return pieces;
}
