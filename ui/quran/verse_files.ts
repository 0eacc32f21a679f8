// Names and addresses of verse recordings, the same on the server and in the local store.
import { RECITATION_SERVER_BASE, type Reciter } from "./reciters";
import { hasBismillah, surahInfo } from "./surahs";

const pad3 = (n: number) => String(n).padStart(3, "0");

export function verseFileName(surah: number, verse: number): string {
  return `${pad3(surah)}${pad3(verse)}.mp3`;
}

/** The most one stored verse recording may take; the core downloads and lists none larger. */
export const MAX_VERSE_BYTES = 16 * 1024 * 1024;

/** The basmala has no recording of its own: it is the reciter's surah 1 verse 1. */
export const BASMALA_FILE = verseFileName(1, 1);

export function verseAudioUrl(reciter: Reciter, surah: number, verse: number): string {
  return `${RECITATION_SERVER_BASE}/data/${reciter.folder}/${verseFileName(surah, verse)}`;
}

export function downloadKey(reciterId: string, surah: number): string {
  return `${reciterId}:${surah}`;
}

/** The surah's own verses, 1 to the last. */
export function surahVerseFiles(surah: number): string[] {
  return Array.from({ length: surahInfo(surah).ayahs }, (_, i) => verseFileName(surah, i + 1));
}

/** What a download of the surah stores: its verses, after the basmala where it is recited. */
export function surahFileList(surah: number): string[] {
  const verses = surahVerseFiles(surah);
  return hasBismillah(surah) ? [BASMALA_FILE, ...verses] : verses;
}

/** The verse numbers a recitation from `first` plays; 0 is the basmala. */
export function queueVerses(surah: number, first: number): number[] {
  const verses: number[] = first === 1 && hasBismillah(surah) ? [0] : [];
  for (let v = first; v <= surahInfo(surah).ayahs; v++) verses.push(v);
  return verses;
}

/** File name of a queue entry: the basmala plays surah 1 verse 1. */
export function queueFileName(surah: number, verse: number): string {
  return verse === 0 ? BASMALA_FILE : verseFileName(surah, verse);
}
