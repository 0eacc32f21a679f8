// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { breakStorage, limitStorage } from "../testing/broken_storage";
import { createPersistentStore, createStore } from "./store";

const KEY = "noorvia-desktop-test";
const DEFAULTS = { page: 1, marks: [] as number[], theme: "dark" };

beforeEach(() => localStorage.clear());
afterEach(() => vi.unstubAllGlobals());

describe("createPersistentStore", () => {
  it.each([
    ["nothing stored", null, DEFAULTS],
    ["not JSON", "{page:", DEFAULTS],
    ["JSON that is not a record", "[3,4]", DEFAULTS],
    ["JSON null", "null", DEFAULTS],
    [
      "a partial record with an unknown field",
      JSON.stringify({ page: 7, extra: "kept" }),
      { page: 7, marks: [], theme: "dark", extra: "kept" },
    ],
  ])("starts from the defaults overlaid with the stored record: %s", (_, text, expected) => {
    if (text !== null) localStorage.setItem(KEY, text);
    expect(createPersistentStore(KEY, DEFAULTS).get()).toEqual(expected);
  });

  it("writes the whole state on every change and notifies in subscription order", () => {
    const store = createPersistentStore(KEY, DEFAULTS);
    const seen: string[] = [];
    store.subscribe((s) => seen.push(`a${s.page}`));
    const removeB = store.subscribe((s) => seen.push(`b${s.page}`));
    store.set({ page: 2 });
    removeB();
    store.set((s) => ({ page: s.page + 1, marks: [5] }));
    expect(seen).toEqual(["a2", "b2", "a3"]);
    expect(JSON.parse(localStorage.getItem(KEY)!)).toEqual({ page: 3, marks: [5], theme: "dark" });
    expect(createPersistentStore(KEY, DEFAULTS).get()).toEqual(store.get());
  });

  it("keeps changes in memory while writes are refused, says so, and clears once one succeeds", () => {
    const store = createPersistentStore(KEY, DEFAULTS);
    breakStorage("setItem");
    const listener = vi.fn();
    store.subscribe(listener);
    expect(() => store.set({ page: 9 })).not.toThrow();
    store.set({ theme: "light" });
    expect(store.get()).toEqual({ ...DEFAULTS, page: 9, theme: "light" });
    expect(listener).toHaveBeenCalledTimes(2);
    expect(localStorage.getItem(KEY)).toBeNull();
    expect(store.health.get()).toEqual({ unsaved: true, setAsideAs: null });

    vi.unstubAllGlobals();
    store.set({ page: 10 });
    expect(store.health.get().unsaved).toBe(false);
    expect(JSON.parse(localStorage.getItem(KEY)!)).toEqual({
      ...DEFAULTS,
      page: 10,
      theme: "light",
    });
  });

  it("reports a record that has grown past the quota as unsaved on every change", () => {
    localStorage.setItem(KEY, JSON.stringify({ page: 3, blob: "x".repeat(5000) }));
    limitStorage(1000);
    const store = createPersistentStore(KEY, DEFAULTS);
    expect(store.get().page).toBe(3);
    store.set({ page: 4 });
    expect(store.health.get().unsaved).toBe(true);
    expect(JSON.parse(localStorage.getItem(KEY)!).page).toBe(3);
  });

  describe("an unreadable stored record", () => {
    it.each([
      ["not JSON", "{page: 7"],
      ["a JSON list", "[3,4]"],
      ["JSON null", "null"],
    ])(
      "is moved aside before the defaults are used, out of reach of later saves: %s",
      (_, text) => {
        localStorage.setItem(KEY, text);
        const store = createPersistentStore(KEY, DEFAULTS);
        expect(store.get()).toEqual(DEFAULTS);
        expect(store.health.get()).toEqual({ unsaved: false, setAsideAs: `${KEY}-unreadable` });
        expect(localStorage.getItem(`${KEY}-unreadable`)).toBe(text);
        expect(localStorage.getItem(KEY)).toBeNull();

        store.set({ page: 2 });
        expect(localStorage.getItem(`${KEY}-unreadable`)).toBe(text);
        expect(JSON.parse(localStorage.getItem(KEY)!)).toEqual({ ...DEFAULTS, page: 2 });
        // the next start finds a good record and nothing to report
        expect(createPersistentStore(KEY, DEFAULTS).health.get().setAsideAs).toBeNull();
      },
    );

    it("never replaces an earlier one already kept aside", () => {
      localStorage.setItem(`${KEY}-unreadable`, "first");
      localStorage.setItem(KEY, "second");
      expect(createPersistentStore(KEY, DEFAULTS).health.get().setAsideAs).toBe(
        `${KEY}-unreadable-2`,
      );
      localStorage.setItem(KEY, "third");
      createPersistentStore(KEY, DEFAULTS);
      expect(["", "-2", "-3"].map((n) => localStorage.getItem(`${KEY}-unreadable${n}`))).toEqual([
        "first",
        "second",
        "third",
      ]);
    });

    it("stays where it is, unwritten over, when storage will not take the copy", () => {
      localStorage.setItem(KEY, "{damaged");
      breakStorage("setItem");
      const store = createPersistentStore(KEY, DEFAULTS);
      expect(store.health.get().setAsideAs).toBeNull();
      vi.unstubAllGlobals();
      store.set({ page: 5 });
      expect(store.get().page).toBe(5);
      expect(store.health.get().unsaved).toBe(true);
      expect(localStorage.getItem(KEY)).toBe("{damaged");
    });
  });

  it("lets a listener unsubscribe another during a notification without skipping anyone", () => {
    const store = createStore({ n: 0 });
    const seen: string[] = [];
    let removeC = () => {};
    store.subscribe(() => {
      seen.push("a");
      removeC();
    });
    store.subscribe(() => seen.push("b"));
    removeC = store.subscribe(() => seen.push("c"));
    store.set({ n: 1 });
    store.set({ n: 2 });
    expect(seen).toEqual(["a", "b", "c", "a", "b"]);
  });
});

describe("createStore", () => {
  it("never touches storage", () => {
    const store = createStore(DEFAULTS);
    store.set({ page: 4 });
    expect(store.get()).toEqual({ ...DEFAULTS, page: 4 });
    expect(localStorage.length).toBe(0);
  });
});
