// The read-only view over the verse lines that every screen uses.
import { ayahIndex, stripAyahNumber } from "./positions";
import { surahInfo, TOTAL_AYAHS, type VerseRef } from "./surahs";

export interface QuranText {
  /** The 6,236 lines as stored, each ending in its number mark. */
  verses: readonly string[];
  ayahText(ref: VerseRef): string;
  surahVerses(surah: number): readonly string[];
  /** Line 0 without its number: shown and recited above every surah that has one. */
  bismillah: string;
}

export interface QuranData {
  text: QuranText;
  search: readonly string[];
}

export function createQuranText(verses: readonly string[]): QuranText {
  return {
    verses,
    ayahText: (ref) => verses[ayahIndex(ref)],
    surahVerses(surah) {
      const first = ayahIndex({ surah, ayah: 1 });
      return verses.slice(first, first + surahInfo(surah).ayahs);
    },
    bismillah: stripAyahNumber(verses[0]),
  };
}

function verseLines(text: string, what: string): string[] {
  const lines = text.split("\n");
  if (lines.length !== TOTAL_AYAHS)
    throw new Error(`${what}: ${lines.length} lines instead of ${TOTAL_AYAHS}`);
  return lines;
}

export function parseQuranData(quranText: string, searchIndex: string): QuranData {
  return {
    text: createQuranText(verseLines(quranText, "Quran text")),
    search: verseLines(searchIndex, "search index"),
  };
}
