// Shaping a line of text with the shaper's own copy of a face's font files. Pure: no page, no
// drawing; the caller gives the font files' bytes.
import type * as HarfBuzz from "harfbuzzjs";
import {
  OutlineCache,
  placedOutlines,
  wordPath,
  type PlacedGlyph,
  type PlacedOutline,
} from "./outlines";
import { cutWords, leftToRightFlags, type ShaperGlyph, type WordGlyphs } from "./words";

/** One font file of a face, opened for shaping. */
export interface ShapingFont {
  /** Font units per em. */
  upem: number;
  outlines: OutlineCache;
}

export interface ShapedWord extends WordGlyphs {
  /** The font of the word's first glyph; its units per em are the word's. */
  font: ShapingFont;
  /** The face's fonts, which each glyph's `font` counts in. */
  fonts: readonly ShapingFont[];
}

/** A shaped line in logical order: its words, and the white space between them. */
export type ShapedPiece = ShapedWord | string;

interface OpenFont extends ShapingFont {
  hb: HarfBuzz.Font;
}

const ARABIC_LETTER = /[\u0620-\u064A\u066E-\u06D3\u06FA-\u06FF]/;

/**
 * The runs of two or more words that read left to right one after another (words without an
 * Arabic letter that have a letter or digit read so), with the white space between them: the
 * index of each run's first piece, mapped to the index after its last word.
 */
export function leftToRightRuns(
  pieces: readonly (string | { text: string })[],
): Map<number, number> {
  const runs = new Map<number, number>();
  let start = -1;
  let last = -1;
  let words = 0;
  const close = () => {
    if (words >= 2) runs.set(start, last + 1);
    start = -1;
    words = 0;
  };
  pieces.forEach((piece, i) => {
    if (typeof piece === "string") return;
    if (ARABIC_LETTER.test(piece.text) || !leftToRightFlags(piece.text, true).includes(1))
      return close();
    if (start < 0) start = i;
    last = i;
    words++;
  });
  close();
  return runs;
}

interface Run {
  start: number;
  end: number;
  leftToRight: boolean;
}

/** The word's runs of one direction, in logical order, or null when all of it reads right to left. */
function directionRuns(flags: Uint8Array, start: number, end: number): Run[] | null {
  const runs: Run[] = [];
  for (let i = start; i < end; i++) {
    const leftToRight = flags[i] === 1;
    const last = runs.at(-1);
    if (last && last.leftToRight === leftToRight) last.end = i + 1;
    else runs.push({ start: i, end: i + 1, leftToRight });
  }
  return runs.some((run) => run.leftToRight) ? runs : null;
}

/**
 * Shapes lines with a face made of one or more font files, right to left: the whole line with
 * the first; a character the first lacks with the next file of the same units per em that has
 * it (a full stop lives in the Latin file of a face cut by script), and a word that still lacks
 * something with the next file that can draw all of it (as the page falls back from one family
 * of a list to the next).
 */
export class FaceShaper {
  private readonly fonts: OpenFont[];
  private readonly buffer: HarfBuzz.Buffer;

  /** `weight` sets a variable face's weight axis; a face without one ignores it. */
  constructor(
    private readonly hb: typeof HarfBuzz,
    files: readonly Uint8Array[],
    weight?: number,
  ) {
    if (files.length === 0) throw new Error("a face needs at least one font file");
    this.fonts = files.map((bytes) => {
      const face = new hb.Face(new hb.Blob(bytes));
      const font = new hb.Font(face);
      if (weight !== undefined) font.setVariations([new hb.Variation("wght", weight)]);
      return {
        hb: font,
        upem: face.upem,
        outlines: new OutlineCache((id) => font.glyphToPath(id)),
      };
    });
    this.buffer = new hb.Buffer();
  }

  shape(text: string): ShapedPiece[] {
    const line = this.glyphs(0, text, 0, text.length, false);
    // a word with Latin letters or digits is shaped again run by run, each in its direction;
    // its glyphs lie together in the line, so the new ones take their place
    const flags = leftToRightFlags(text, true);
    for (const piece of cutWords(text, [])) {
      if (typeof piece === "string") continue;
      const end = piece.start + piece.text.length;
      const runs = directionRuns(flags, piece.start, end);
      if (!runs) continue;
      const inWord = (g: ShaperGlyph) => g.cluster >= piece.start && g.cluster < end;
      const first = line.findIndex(inWord);
      const count = line.filter(inWord).length;
      const word = runs
        .reverse()
        .flatMap((run) => this.glyphs(0, text, run.start, run.end - run.start, run.leftToRight));
      line.splice(first < 0 ? line.length : first, count, ...word);
    }
    return cutWords(text, line).map((piece) => {
      if (typeof piece === "string") return piece;
      const word = this.word(piece);
      if (!word.missing) return word;
      for (let font = 1; font < this.fonts.length; font++) {
        const alone = this.glyphs(font, text, piece.start, piece.text.length, false);
        const found = cutWords(text, alone).find(
          (p): p is WordGlyphs => typeof p !== "string" && p.start === piece.start,
        );
        if (found && !found.missing) return this.word(found);
      }
      return word;
    });
  }

  private word(glyphs: WordGlyphs): ShapedWord {
    return { ...glyphs, font: this.fonts[glyphs.glyphs[0]?.font ?? 0], fonts: this.fonts };
  }

  /**
   * The glyphs of `length` characters of `text` from `start`, shaped with font `index` in the
   * context of the whole text, in visual order; characters that font lacks are shaped with the
   * following fonts of its units per em.
   */
  private glyphs(
    index: number,
    text: string,
    start: number,
    length: number,
    leftToRight: boolean,
  ): ShaperGlyph[] {
    const font = this.fonts[index];
    const buffer = this.buffer;
    buffer.reset();
    buffer.addText(text, start, length);
    buffer.guessSegmentProperties();
    buffer.setDirection(leftToRight ? this.hb.Direction.LTR : this.hb.Direction.RTL);
    this.hb.shape(font.hb, buffer);
    const infos = buffer.getGlyphInfos();
    const positions = buffer.getGlyphPositions();
    const shaped: ShaperGlyph[] = infos.map((info, i) => ({
      id: info.codepoint,
      cluster: info.cluster,
      xAdvance: positions[i].xAdvance,
      xOffset: positions[i].xOffset,
      yOffset: positions[i].yOffset,
      font: index,
    }));
    const next = this.fonts.findIndex((f, i) => i > index && f.upem === font.upem);
    if (next < 0 || !shaped.some((g) => g.id === 0)) return shaped;
    const out: ShaperGlyph[] = [];
    for (let i = 0; i < shaped.length;) {
      if (shaped[i].id !== 0) {
        out.push(shaped[i++]);
        continue;
      }
      let j = i;
      while (j < shaped.length && shaped[j].id === 0) j++;
      const clusters = shaped.slice(i, j).map((g) => g.cluster);
      const from = Math.min(...clusters);
      const last = Math.max(...clusters);
      const to = Math.min(start + length, ...shaped.map((g) => g.cluster).filter((c) => c > last));
      out.push(...this.glyphs(next, text, from, to - from, leftToRight));
      i = j;
    }
    return out;
  }
}

const outlineOf = (word: ShapedWord) => (glyph: PlacedGlyph) =>
  word.fonts[glyph.font ?? 0].outlines.get(glyph.id);

/** The path of a shaped word, for a box over the word one em high (see `wordPath`). */
export const shapedWordPath = (word: ShapedWord): string =>
  wordPath(word.glyphs, outlineOf(word), word.font.upem);

/** The shaped word's glyphs with ink, each placed in that box (see `placedOutlines`). */
export const shapedWordOutlines = (word: ShapedWord): PlacedOutline[] =>
  placedOutlines(word.glyphs, outlineOf(word), word.font.upem);
