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
  /** Which of the face's fonts the glyph is from, when not the first. */
  font?: number;
}

const round = (value: number) => Math.round(value * 10) / 10;

/**
 * The outline as path data relative to the glyph's origin, y downwards (every command in its
 * relative form), so that one "M" to where the glyph stands places all of it.
 */
export function relativePath({ commands, coordinates }: Outline): string {
  let path = "";
  let [x, y] = [0, 0];
  let [startX, startY] = [0, 0];
  let at = 0;
  for (const command of commands) {
    if (command === "Z") {
      path += "z";
      [x, y] = [startX, startY];
      continue;
    }
    path += command.toLowerCase();
    const [fromX, fromY] = [x, y];
    for (let i = 0; i < ARGUMENTS[command]; i += 2) {
      x = round(coordinates[at]);
      y = round(-coordinates[at + 1]);
      at += 2;
      path += `${i > 0 ? " " : ""}${round(x - fromX)} ${round(y - fromY)}`;
    }
    if (command === "M") [startX, startY] = [x, y];
  }
  return path;
}

/**
 * One path for the glyphs of a word, in a box over the word `em` font units high, whose bottom
 * edge is the baseline (y downwards, as in the page). `outline` gives a glyph's relative path.
 */
export function wordPath(
  glyphs: readonly PlacedGlyph[],
  outline: (glyph: PlacedGlyph) => string,
  em: number,
): string {
  let path = "";
  for (const glyph of glyphs) path += `M${round(glyph.x)} ${round(em - glyph.y)}${outline(glyph)}`;
  return path;
}

/** A glyph's outline (relative path data, as `relativePath` makes it) and where it stands. */
export interface PlacedOutline {
  path: string;
  x: number;
  y: number;
}

/**
 * The word's glyphs that have ink, each its own outline placed in a box over the word `em`
 * font units high (as `wordPath` places them), for drawing one element per glyph.
 */
export function placedOutlines(
  glyphs: readonly PlacedGlyph[],
  outline: (glyph: PlacedGlyph) => string,
  em: number,
): PlacedOutline[] {
  const placed: PlacedOutline[] = [];
  for (const glyph of glyphs) {
    const path = outline(glyph);
    if (path !== "") placed.push({ path, x: round(glyph.x), y: round(em - glyph.y) });
  }
  return placed;
}

/** A font's glyph outlines, read and made relative once per glyph. */
export class OutlineCache {
  private readonly paths = new Map<number, string>();
  constructor(private readonly read: (id: number) => string) {}

  get = (id: number): string => {
    let path = this.paths.get(id);
    if (path === undefined) {
      path = relativePath(parseOutline(this.read(id)));
      this.paths.set(id, path);
    }
    return path;
  };

  get size(): number {
    return this.paths.size;
  }
}
