// Where a search's match lies in the verse as it is shown. The search compares the query with
// the verse's plain-script line; the reader shows the Uthmanic script, whose words carry marks
// and are sometimes spelt otherwise. The words of the two lines are paired in order; within a
// word the matched letters are found again in the shown word read the search's way, and a word
// spelt otherwise is marked whole.
import type { TextRange } from "../glyphs";
import { foldWordWithSources, normalizeArabic } from "./normalize";

interface Word {
  start: number;
  end: number;
}

function wordsOf(text: string, pattern: RegExp): Word[] {
  return [...text.matchAll(pattern)].map((m) => ({ start: m.index, end: m.index + m[0].length }));
}

// The stretches of the search line the query matched: every place of the whole query, or, when
// it is not there as one piece, of each of its words (as the search itself looks).
function matchedStretches(line: string, query: string): Word[] {
  const stretches = (needle: string) =>
    [...line.matchAll(new RegExp(needle.replace(/[.*+?^${}()|[\]\\]/g, "\\$&"), "g"))].map((m) => ({
      start: m.index,
      end: m.index + needle.length,
    }));
  if (query.length < 2) return [];
  const whole = stretches(query);
  if (whole.length > 0) return whole;
  return query
    .split(" ")
    .filter((word) => word.length > 1)
    .flatMap(stretches)
    .sort((a, b) => a.start - b.start);
}

// Where `plain`'s letters `from`..`to` lie in `folded`, the paired word read the search's way:
// at the same place in a word spelt alike, at the same end of a word that begins or ends alike,
// else wherever they are; -1 when they are not there.
function placeInFolded(folded: string, plain: string, from: number, to: number): number {
  const part = plain.slice(from, to);
  if (folded === plain) return from;
  if (from === 0 && folded.startsWith(part)) return 0;
  if (to === plain.length && folded.endsWith(part)) return folded.length - part.length;
  return folded.indexOf(part);
}

// The shown word's letters `from`..`to` of `plain` (its paired plain word), as UTF-16 indices
// of the shown line, a letter's marks with it; the whole shown word when they are not there.
function lettersInShown(
  shown: string,
  word: Word,
  plain: string,
  from: number,
  to: number,
): TextRange {
  const folded = foldWordWithSources(shown.slice(word.start, word.end));
  const at = placeInFolded(folded.text, plain, from, to);
  if (at < 0) return { start: word.start, end: word.end };
  const end = at + (to - from);
  return {
    start: word.start + folded.from[at],
    end: end < folded.text.length ? word.start + folded.from[end] : word.end,
  };
}

/**
 * The stretches of `shown` (the verse as drawn) that `query` matched in `searchLine` (the same
 * verse in the search's form): one range a stretch, through the spaces of a phrase.
 */
export function matchRanges(shown: string, searchLine: string, query: string): TextRange[] {
  const plainWords = wordsOf(searchLine, /[^ ]+/g);
  // the shown words that have letters: not the pause signs standing alone, nor the verse's number
  const shownWords = wordsOf(shown, /\S+/g).filter((w) => {
    const read = normalizeArabic(shown.slice(w.start, w.end));
    return read !== "" && !/^\d+$/.test(read);
  });
  const paired = plainWords.length === shownWords.length;
  const ranges: TextRange[] = [];
  for (const stretch of matchedStretches(searchLine, normalizeArabic(query))) {
    const touched = plainWords
      .map((word, index) => ({ word, index }))
      .filter(({ word }) => word.end > stretch.start && word.start < stretch.end);
    if (touched.length === 0) continue;
    const inShown = touched.map(({ word, index }) => {
      const plain = searchLine.slice(word.start, word.end);
      const from = Math.max(stretch.start, word.start) - word.start;
      const to = Math.min(stretch.end, word.end) - word.start;
      const partner = paired
        ? shownWords[index]
        : shownWords.find((w) =>
            foldWordWithSources(shown.slice(w.start, w.end)).text.includes(plain.slice(from, to)),
          );
      return partner && lettersInShown(shown, partner, plain, from, to);
    });
    const found = inShown.filter((r): r is TextRange => r !== undefined);
    if (found.length === 0) continue;
    if (paired) ranges.push({ start: found[0].start, end: found[found.length - 1].end });
    else ranges.push(...found);
  }
  return ranges;
}
