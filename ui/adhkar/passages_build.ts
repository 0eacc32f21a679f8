// Picks the Quran passages the adhkar recite out of the published simple-script verse list, so
// no verse is ever typed by hand. Used by tools/gen_adhkar_passages.ts; kept here so the tests
// can check the shipped file against the package.
import { ayahIndex } from "../quran/positions";
import { surahInfo, TOTAL_AYAHS } from "../quran/surahs";

export interface QuranPassages {
  /** The first verse of the opening surah, said before each recited surah. */
  basmala: string;
  /** The Throne Verse. */
  kursi: string;
  /** The verses of surahs 112, 113 and 114, one entry per verse. */
  ikhlas: string[];
  falaq: string[];
  nas: string[];
}

function verseList(published: unknown): readonly string[] {
  if (!Array.isArray(published) || published.length !== TOTAL_AYAHS)
    throw new Error(`simple text: expected a list of ${TOTAL_AYAHS} verses`);
  return published.map((line, index) => {
    if (typeof line !== "string" || line.trim() === "" || line.includes("\n"))
      throw new Error(`simple text: line ${index} is not a one-line verse`);
    return line;
  });
}

export function buildQuranPassages(published: unknown): QuranPassages {
  const verses = verseList(published);
  const surah = (number: number) => {
    const first = ayahIndex({ surah: number, ayah: 1 });
    return verses.slice(first, first + surahInfo(number).ayahs);
  };
  return {
    basmala: verses[ayahIndex({ surah: 1, ayah: 1 })],
    kursi: verses[ayahIndex({ surah: 2, ayah: 255 })],
    ikhlas: surah(112),
    falaq: surah(113),
    nas: surah(114),
  };
}
