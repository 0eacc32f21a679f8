import { afterEach, describe, expect, it, vi } from "vitest";
import {
  createReadingStore,
  DEFAULT_READING_STATE,
  mergeReadingState,
  QURAN_KEY,
  saveLastRead,
  setReaderFontSize,
  toggleBookmark,
  withBookmarkToggled,
  withLastRead,
  withoutBookmark,
  type ReadingState,
} from "./reading_state";
import { SURAHS, TOTAL_AYAHS } from "./surahs";

const state = (change: Partial<ReadingState> = {}): ReadingState => ({
  ...DEFAULT_READING_STATE,
  ...change,
});
const apply = (s: ReadingState, change: Partial<ReadingState>) => ({ ...s, ...change });

describe("mergeReadingState", () => {
  it("keeps good fields and gives each damaged field its default", () => {
    const merged = mergeReadingState({
      fontSize: "big",
      lastRead: { surah: 2, ayah: 300, at: 5 },
      bookmarks: [
        { surah: 2, ayah: 255, at: 9 },
        { surah: 2, ayah: 255, at: 8 },
        { surah: 115, ayah: 1, at: 7 },
        { surah: 1, ayah: 1.5, at: 6 },
        "junk",
        { surah: 112, ayah: 1, at: 4 },
      ],
      reciterId: 7,
      downloaded: ["a:1", 2],
      followPlayback: "yes",
      unknown: true,
    });
    expect(merged).toEqual({
      ...DEFAULT_READING_STATE,
      bookmarks: [
        { surah: 2, ayah: 255, at: 9 },
        { surah: 112, ayah: 1, at: 4 },
      ],
    });
  });

  it("looks at no more stored bookmarks than there are verses, keeping one per verse", () => {
    // a damaged record: every verse bookmarked, the whole list repeated nearly ten times
    const verses = SURAHS.flatMap((info, s) =>
      Array.from({ length: info.ayahs }, (_, a) => ({ surah: s + 1, ayah: a + 1, at: 1 })),
    );
    const entries = Array.from({ length: 60_000 }, (_, i) => verses[i % verses.length]);
    let read = 0;
    const counted = new Proxy(entries, {
      get(target, key, receiver) {
        if (typeof key === "string" && /^\d+$/.test(key)) read++;
        return Reflect.get(target, key, receiver);
      },
    });
    const { bookmarks } = mergeReadingState({ bookmarks: counted });
    expect(bookmarks).toHaveLength(TOTAL_AYAHS);
    expect(bookmarks.at(-1)).toEqual({ surah: 114, ayah: 6, at: 1 });
    expect(read).toBe(TOTAL_AYAHS);
  });

  it.each([
    [12, 20],
    [33, 33],
    [99, 48],
  ])("clamps a stored font size of %i to %i", (stored, size) => {
    expect(mergeReadingState({ fontSize: stored }).fontSize).toBe(size);
  });

  it("takes a whole good record as it stands", () => {
    const good = {
      fontSize: 36,
      lastRead: { surah: 18, ayah: 10, at: 100 },
      bookmarks: [{ surah: 36, ayah: 1, at: 50 }],
      reciterId: "someone",
      downloaded: ["someone:18"],
      followPlayback: false,
    };
    expect(mergeReadingState(good)).toEqual(good);
  });
});

describe("reading-state steps", () => {
  const v = (surah: number, ayah: number) => ({ surah, ayah });

  it("records a new last-read verse but keeps the first time for the same verse", () => {
    const first = apply(state(), withLastRead(state(), v(2, 5), 100));
    expect(first.lastRead).toEqual({ surah: 2, ayah: 5, at: 100 });
    expect(withLastRead(first, v(2, 5), 200)).toEqual({});
    expect(withLastRead(first, v(2, 6), 300)).toEqual({ lastRead: { surah: 2, ayah: 6, at: 300 } });
  });

  it("toggles bookmarks newest first; toggling twice gives the list back; re-adding moves to the front", () => {
    let s = state();
    s = apply(s, withBookmarkToggled(s, v(1, 1), 1));
    s = apply(s, withBookmarkToggled(s, v(2, 255), 2));
    const before = s.bookmarks;
    expect(before).toEqual([
      { surah: 2, ayah: 255, at: 2 },
      { surah: 1, ayah: 1, at: 1 },
    ]);
    s = apply(s, withBookmarkToggled(s, v(36, 1), 3));
    s = apply(s, withBookmarkToggled(s, v(36, 1), 4));
    expect(s.bookmarks).toEqual(before);
    s = apply(s, withoutBookmark(s, v(1, 1)));
    s = apply(s, withBookmarkToggled(s, v(1, 1), 5));
    expect(s.bookmarks).toEqual([
      { surah: 1, ayah: 1, at: 5 },
      { surah: 2, ayah: 255, at: 2 },
    ]);
  });
});

describe("the stored reading state", () => {
  // each case makes its store afresh, as a new start of the program does
  afterEach(() => vi.unstubAllGlobals());

  const storage = (initial: Record<string, string> = {}) => {
    const items = new Map(Object.entries(initial));
    return {
      getItem: (key: string) => items.get(key) ?? null,
      setItem: (key: string, value: string) => void items.set(key, value),
      items,
    };
  };

  it("starts from what was stored, clamps the font size in steps and writes every change back", () => {
    const local = storage({ [QURAN_KEY]: JSON.stringify({ fontSize: 46, bookmarks: "bad" }) });
    vi.stubGlobal("localStorage", local);
    const reading = createReadingStore();
    expect(reading.get().fontSize).toBe(46);
    const sizes: number[] = [];
    for (let i = 0; i < 3; i++) {
      setReaderFontSize(reading, reading.get().fontSize + 2);
      sizes.push(reading.get().fontSize);
    }
    for (let i = 0; i < 16; i++) setReaderFontSize(reading, reading.get().fontSize - 2);
    sizes.push(reading.get().fontSize);
    expect(sizes).toEqual([48, 48, 48, 20]);
    toggleBookmark(reading, 2, 255);
    saveLastRead(reading, 2, 255);
    const saved = JSON.parse(local.items.get(QURAN_KEY)!);
    expect(saved.fontSize).toBe(20);
    expect(saved.bookmarks).toMatchObject([{ surah: 2, ayah: 255 }]);
    expect(saved.lastRead).toMatchObject({ surah: 2, ayah: 255 });
  });

  it("works on in memory when the stored text is unreadable and storage refuses writes", () => {
    vi.stubGlobal("localStorage", {
      getItem: () => "{not json",
      setItem: () => {
        throw new Error("quota");
      },
    });
    const reading = createReadingStore();
    expect(reading.get()).toEqual(DEFAULT_READING_STATE);
    toggleBookmark(reading, 1, 1);
    expect(reading.get().bookmarks).toMatchObject([{ surah: 1, ayah: 1 }]);
  });
});
