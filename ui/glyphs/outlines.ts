// Glyph outlines as path data: each glyph's outline read once from the font and kept, and a
// word's glyphs joined into one path placed where the shaper put them.

/** An outline's commands (M, L, Q, C, Z) and their coordinates, in font units, y upwards. */
export interface Outline {
  commands: string;
  coordinates: Float64Array;
}

const ARGUMENTS: Record<string, number> = { M: 2, L: 2, Q: 4, C: 6, Z: 0 };
const COMMAND = /([MLQCZ])([^MLQCZ]*)/g;

/** Reads absolute path data of the kind the shaper gives for a glyph. */
export function parseOutline(path: string): Outline {
  let commands = "";
  const coordinates: number[] = [];
  for (const [, command, rest] of path.matchAll(COMMAND)) {
    const values =
      rest.trim() === ""
        ? []
        : rest
            .trim()
            .split(/[\s,]+/)
            .map(Number);
    if (values.length !== ARGUMENTS[command] || values.some((v) => !Number.isFinite(v)))
      throw new Error(`glyph outline: bad "${command}" command in ${JSON.stringify(path)}`);
    commands += command;
    coordinates.push(...values);
  }
  return { commands, coordinates: Float64Array.from(coordinates) };
}

/** A glyph placed by the shaper, in font units: x from the word's left edge, y up from the baseline. */
export interface PlacedGlyph {
  id: number;
  x: number;
  y: number;
}

const round = (value: number) => Math.round(value * 10) / 10;

/**
 * One path for the glyphs of a word, in a box over the word `em` font units high, whose bottom
 * edge is the baseline (y downwards, as in the page).
 */
export function wordPath(
  glyphs: readonly PlacedGlyph[],
  outline: (id: number) => Outline,
  em: number,
): string {
  const parts: string[] = [];
  for (const glyph of glyphs) {
    const { commands, coordinates } = outline(glyph.id);
    const dx = glyph.x;
    const dy = em - glyph.y;
    let at = 0;
    for (const command of commands) {
      let part = command;
      for (let i = ARGUMENTS[command]; i > 0; i -= 2) {
        part += `${round(dx + coordinates[at])} ${round(dy - coordinates[at + 1])}`;
        if (i > 2) part += " ";
        at += 2;
      }
      parts.push(part);
    }
  }
  return parts.join("");
}

/** Outlines read from a font once per glyph. */
export class OutlineCache {
  private readonly outlines = new Map<number, Outline>();
  constructor(private readonly read: (id: number) => string) {}

  get = (id: number): Outline => {
    let outline = this.outlines.get(id);
    if (!outline) {
      outline = parseOutline(this.read(id));
      this.outlines.set(id, outline);
    }
    return outline;
  };

  get size(): number {
    return this.outlines.size;
  }
}
