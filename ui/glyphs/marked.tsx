// Stretches of a text to mark (the words a search found), drawn as a highlight behind the text:
// the real text, laid out under the outlines, carries the highlight, so it falls behind the very
// glyphs of those characters.
import type { ComponentChildren } from "preact";

/** A stretch of a text in UTF-16 units, from `start` up to `end`. */
export interface TextRange {
  start: number;
  end: number;
}

/**
 * `text`, which begins at `offset` in its line, cut where the line's `ranges` begin and end:
 * its parts in order, each with whether it is marked.
 */
export function markedParts(
  text: string,
  offset: number,
  ranges: readonly TextRange[],
): Array<[part: string, marked: boolean]> {
  const end = offset + text.length;
  const parts: Array<[string, boolean]> = [];
  let at = offset;
  const ordered = ranges
    .filter((r) => r.end > offset && r.start < end && r.end > r.start)
    .sort((a, b) => a.start - b.start);
  for (const range of ordered) {
    const from = Math.max(range.start, at);
    const to = Math.min(range.end, end);
    if (to <= from) continue;
    if (from > at) parts.push([text.slice(at - offset, from - offset), false]);
    parts.push([text.slice(from - offset, to - offset), true]);
    at = to;
  }
  if (at < end || parts.length === 0) parts.push([text.slice(at - offset), false]);
  return parts;
}

/** The text as page content, its marked parts in `<mark>`. */
export function MarkedText({
  text,
  offset = 0,
  ranges,
}: {
  text: string;
  offset?: number;
  ranges: readonly TextRange[];
}): ComponentChildren {
  if (ranges.length === 0) return text;
  return markedParts(text, offset, ranges).map(([part, marked], i) =>
    marked ? (
      <mark key={i} class="glyph-mark">
        {part}
      </mark>
    ) : (
      part
    ),
  );
}
