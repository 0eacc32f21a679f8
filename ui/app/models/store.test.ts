// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { breakStorage } from "../testing/broken_storage";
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

  it("keeps a change in memory and tells listeners when storage refuses the write", () => {
    const store = createPersistentStore(KEY, DEFAULTS);
    breakStorage("setItem");
    const listener = vi.fn();
    store.subscribe(listener);
    expect(() => store.set({ page: 9 })).not.toThrow();
    expect(store.get().page).toBe(9);
    expect(listener).toHaveBeenCalledWith(expect.objectContaining({ page: 9 }));
    expect(localStorage.getItem(KEY)).toBeNull();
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
