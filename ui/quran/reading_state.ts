// What the reader remembers between runs: font size, last verse read, bookmarks, and the
// recitation choices. One record under one storage key, saved whole after every change.
import { createPersistentStore, isPlainRecord, type PersistentStore } from "../app/models/store";
import { SURAHS, TOTAL_AYAHS, type VerseRef } from "./surahs";

export const QURAN_KEY = "noorvia-desktop-quran";

export const FONT_SIZE_MIN = 20;
export const FONT_SIZE_MAX = 48;
export const FONT_SIZE_STEP = 2;

export interface Bookmark extends VerseRef {
  at: number;
}

export type LastRead = Bookmark;

export interface ReadingState {
  fontSize: number;
  lastRead: LastRead | null;
  /** Newest first, at most one per verse. */
  bookmarks: Bookmark[];
  /** An id the reciter table does not know (the empty default included) means its default reciter. */
  reciterId: string;
  downloaded: string[];
  followPlayback: boolean;
}

export const DEFAULT_READING_STATE: ReadingState = {
  fontSize: 30,
  lastRead: null,
  bookmarks: [],
  reciterId: "",
  downloaded: [],
  followPlayback: true,
};

const isWhole = (value: unknown): value is number => Number.isInteger(value);

export function isVerseRef(value: unknown): value is VerseRef {
  if (!isPlainRecord(value) || !isWhole(value.surah) || !isWhole(value.ayah)) return false;
  const surah = SURAHS[value.surah - 1];
  return surah !== undefined && value.ayah >= 1 && value.ayah <= surah.ayahs;
}

function storedMark(value: unknown): Bookmark | null {
  if (!isVerseRef(value) || !isPlainRecord(value) || !Number.isFinite(value.at)) return null;
  return { surah: value.surah, ayah: value.ayah, at: value.at as number };
}

const sameVerse = (a: VerseRef, b: VerseRef) => a.surah === b.surah && a.ayah === b.ayah;

/**
 * The stored bookmarks, newest first, one per verse. A list never holds more entries than
 * there are verses, so a longer one is damaged: only that many entries are looked at.
 */
function storedBookmarks(entries: unknown[]): Bookmark[] {
  const kept: Bookmark[] = [];
  const seen = new Set<number>();
  const count = Math.min(entries.length, TOTAL_AYAHS);
  for (let i = 0; i < count; i++) {
    const mark = storedMark(entries[i]);
    const verse = mark ? mark.surah * 1000 + mark.ayah : -1;
    if (mark && !seen.has(verse)) {
      seen.add(verse);
      kept.push(mark);
    }
  }
  return kept;
}

export function clampFontSize(size: number): number {
  return Math.min(FONT_SIZE_MAX, Math.max(FONT_SIZE_MIN, size));
}

/**
 * Lays a stored record over the defaults field by field: a damaged field falls back to its
 * default (damaged bookmarks are dropped one by one), so one bad value costs nothing else.
 */
export function mergeReadingState(
  stored: Record<string, unknown>,
  defaults: ReadingState = DEFAULT_READING_STATE,
): ReadingState {
  return {
    ...defaults,
    fontSize: Number.isFinite(stored.fontSize)
      ? clampFontSize(stored.fontSize as number)
      : defaults.fontSize,
    lastRead: storedMark(stored.lastRead) ?? defaults.lastRead,
    bookmarks: Array.isArray(stored.bookmarks)
      ? storedBookmarks(stored.bookmarks)
      : defaults.bookmarks,
    reciterId: typeof stored.reciterId === "string" ? stored.reciterId : defaults.reciterId,
    downloaded:
      Array.isArray(stored.downloaded) && stored.downloaded.every((key) => typeof key === "string")
        ? stored.downloaded
        : defaults.downloaded,
    followPlayback:
      typeof stored.followPlayback === "boolean" ? stored.followPlayback : defaults.followPlayback,
  };
}

// Pure steps, one per operation, so the rules read and test apart from storage.

export function withLastRead(
  state: ReadingState,
  ref: VerseRef,
  now: number,
): Partial<ReadingState> {
  // the same verse again keeps its first time
  if (state.lastRead && sameVerse(state.lastRead, ref)) return {};
  return { lastRead: { surah: ref.surah, ayah: ref.ayah, at: now } };
}

export function withBookmarkToggled(
  state: ReadingState,
  ref: VerseRef,
  now: number,
): Partial<ReadingState> {
  return state.bookmarks.some((mark) => sameVerse(mark, ref))
    ? withoutBookmark(state, ref)
    : { bookmarks: [{ surah: ref.surah, ayah: ref.ayah, at: now }, ...state.bookmarks] };
}

export function withoutBookmark(state: ReadingState, ref: VerseRef): Partial<ReadingState> {
  return { bookmarks: state.bookmarks.filter((mark) => !sameVerse(mark, ref)) };
}

export function isBookmarked(state: Pick<ReadingState, "bookmarks">, ref: VerseRef): boolean {
  return state.bookmarks.some((mark) => sameVerse(mark, ref));
}

export type ReadingStore = PersistentStore<ReadingState>;

/** The reader's state as stored now; every change is written back. */
export const createReadingStore = (): ReadingStore =>
  createPersistentStore(QURAN_KEY, DEFAULT_READING_STATE, mergeReadingState);

export function saveLastRead(reading: ReadingStore, surah: number, ayah: number): void {
  reading.set((state) => withLastRead(state, { surah, ayah }, Date.now()));
}

export function toggleBookmark(reading: ReadingStore, surah: number, ayah: number): void {
  reading.set((state) => withBookmarkToggled(state, { surah, ayah }, Date.now()));
}

export function removeBookmark(reading: ReadingStore, surah: number, ayah: number): void {
  reading.set((state) => withoutBookmark(state, { surah, ayah }));
}

export function setReaderFontSize(reading: ReadingStore, size: number): void {
  reading.set({ fontSize: clampFontSize(size) });
}
