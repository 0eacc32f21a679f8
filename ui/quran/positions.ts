// Position arithmetic between verse references and line numbers of the text and the index.
import { JUZ_STARTS, SURAHS, TOTAL_AYAHS, type VerseRef } from "./surahs";

// Line number of each surah's first verse, so a lookup is one addition.
const FIRST_LINE: readonly number[] = SURAHS.reduce<number[]>(
  (starts, _, i) => [...starts, i === 0 ? 0 : starts[i - 1] + SURAHS[i - 1].ayahs],
  [],
);

/** 0-based line of a verse; the position is trusted. */
export function ayahIndex(ref: VerseRef): number {
  return FIRST_LINE[ref.surah - 1] + ref.ayah - 1;
}

export function verseAt(index: number): VerseRef {
  if (!Number.isInteger(index) || index < 0 || index >= TOTAL_AYAHS)
    throw new RangeError(`ayah index out of range: ${index}`);
  let rest = index;
  let surah = 0;
  while (rest >= SURAHS[surah].ayahs) rest -= SURAHS[surah++].ayahs;
  return { surah: surah + 1, ayah: rest + 1 };
}

export function juzOf(ref: VerseRef): number {
  const at = ayahIndex(ref);
  let found = 1;
  for (const start of JUZ_STARTS) {
    if (ayahIndex(start) > at) break;
    found = start.juz;
  }
  return found;
}

const TRAILING_NUMBER = /[\u00A0 ][\u0660-\u0669]+$/;

/** The verse line without its closing number mark; anything else, a leading hizb sign included, stays. */
export function stripAyahNumber(line: string): string {
  return line.replace(TRAILING_NUMBER, "");
}
