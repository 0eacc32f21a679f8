// The surah and juz tables: everything about a position that does not need the text itself.
import surahRows from "./surahs.json";

export type Place = "makkah" | "madinah";

export interface SurahInfo {
  number: number;
  name: string;
  ayahs: number;
  place: Place;
  /** First page in the 604-page Madinah mushaf. */
  page: number;
}

export interface VerseRef {
  surah: number;
  ayah: number;
}

export interface JuzStart extends VerseRef {
  juz: number;
}

export const SURAHS: readonly SurahInfo[] = surahRows as SurahInfo[];

export const TOTAL_AYAHS = 6236;

export const PLACE_LABELS: Readonly<Record<Place, string>> = {
  makkah: "مكية",
  madinah: "مدنية",
};

const juz = (n: number, surah: number, ayah: number): JuzStart => ({ juz: n, surah, ayah });

export const JUZ_STARTS: readonly JuzStart[] = [
  juz(1, 1, 1), juz(2, 2, 142), juz(3, 2, 253), juz(4, 3, 93), juz(5, 4, 24),
  juz(6, 4, 148), juz(7, 5, 82), juz(8, 6, 111), juz(9, 7, 88), juz(10, 8, 41),
  juz(11, 9, 93), juz(12, 11, 6), juz(13, 12, 53), juz(14, 15, 1), juz(15, 17, 1),
  juz(16, 18, 75), juz(17, 21, 1), juz(18, 23, 1), juz(19, 25, 21), juz(20, 27, 56),
  juz(21, 29, 46), juz(22, 33, 31), juz(23, 36, 28), juz(24, 39, 32), juz(25, 41, 47),
  juz(26, 46, 1), juz(27, 51, 31), juz(28, 58, 1), juz(29, 67, 1), juz(30, 78, 1),
]; // prettier-ignore

export function surahInfo(surah: number): SurahInfo {
  return SURAHS[surah - 1];
}

/** Surah 1 opens with the basmala as its first verse and surah 9 has none. */
export function hasBismillah(surah: number): boolean {
  return surah !== 1 && surah !== 9;
}
