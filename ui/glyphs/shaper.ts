// Shaping a line of text with the shaper's own copy of a face's font files. Pure: no page, no
// drawing; the caller gives the font files' bytes.
import type * as HarfBuzz from "harfbuzzjs";
import { OutlineCache, wordPath } from "./outlines";
import { cutWords, type WordGlyphs } from "./words";

/** One font file of a face, opened for shaping. */
export interface ShapingFont {
  /** Font units per em. */
  upem: number;
  outlines: OutlineCache;
}

export interface ShapedWord extends WordGlyphs {
  font: ShapingFont;
}

/** A shaped line in logical order: its words, and the white space between them. */
export type ShapedPiece = ShapedWord | string;

interface OpenFont extends ShapingFont {
  hb: HarfBuzz.Font;
}

/**
 * Shapes lines with a face made of one or more font files: the whole line with the first, then
 * any word the first cannot draw with the next file that can (as the page falls back from one
 * family of a list to the next).
 */
export class FaceShaper {
  private readonly fonts: OpenFont[];
  private readonly buffer: HarfBuzz.Buffer;

  constructor(
    private readonly hb: typeof HarfBuzz,
    files: readonly Uint8Array[],
  ) {
    if (files.length === 0) throw new Error("a face needs at least one font file");
    this.fonts = files.map((bytes) => {
      const face = new hb.Face(new hb.Blob(bytes));
      const font = new hb.Font(face);
      return {
        hb: font,
        upem: face.upem,
        outlines: new OutlineCache((id) => font.glyphToPath(id)),
      };
    });
    this.buffer = new hb.Buffer();
  }

  shape(text: string): ShapedPiece[] {
    const [first, ...others] = this.fonts;
    const pieces = this.shapeLine(first, text);
    return pieces.map((piece) => {
      if (typeof piece === "string" || !piece.missing) return piece;
      for (const font of others) {
        const alone = this.shapeLine(font, piece.text).find((p) => typeof p !== "string");
        if (alone && !alone.missing) return { ...alone, start: piece.start };
      }
      return piece;
    });
  }

  private shapeLine(font: OpenFont, text: string): ShapedPiece[] {
    const buffer = this.buffer;
    buffer.reset();
    buffer.addText(text);
    buffer.guessSegmentProperties();
    this.hb.shape(font.hb, buffer);
    const infos = buffer.getGlyphInfos();
    const positions = buffer.getGlyphPositions();
    const glyphs = infos.map((info, i) => ({
      id: info.codepoint,
      cluster: info.cluster,
      xAdvance: positions[i].xAdvance,
      xOffset: positions[i].xOffset,
      yOffset: positions[i].yOffset,
    }));
    return cutWords(text, glyphs).map((piece) =>
      typeof piece === "string" ? piece : { ...piece, font },
    );
  }
}

/** The path of a shaped word, for a box over the word one em high (see `wordPath`). */
export const shapedWordPath = (word: ShapedWord): string =>
  wordPath(word.glyphs, word.font.outlines.get, word.font.upem);
