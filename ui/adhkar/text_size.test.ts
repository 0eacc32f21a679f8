// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { breakStorage } from "../app/testing/broken_storage";
import { AZKAR_KEY, createAdhkarPrefs, mergeAdhkarPrefs, stepTextSize } from "./text_size";

beforeEach(() => localStorage.clear());
afterEach(() => vi.unstubAllGlobals());

const stored = () => JSON.parse(localStorage.getItem(AZKAR_KEY) ?? "null");

describe("adhkar text size", () => {
  it("steps by two within 16 to 36 and saves every change", () => {
    const prefs = createAdhkarPrefs();
    expect(prefs.get().fontSize).toBe(24);
    const up: number[] = [];
    for (let step = 0; step < 8; step++) {
      stepTextSize(1, prefs);
      up.push(prefs.get().fontSize);
    }
    expect(up).toEqual([26, 28, 30, 32, 34, 36, 36, 36]);
    for (let step = 0; step < 12; step++) stepTextSize(-1, prefs);
    expect(prefs.get().fontSize).toBe(16);
    stepTextSize(1, prefs);
    expect(stored()).toEqual({ fontSize: 18 });
    expect(createAdhkarPrefs().get().fontSize).toBe(18);
  });

  it.each([
    ["a size it never writes", '{"fontSize":40}', 24],
    ["below the smallest", '{"fontSize":14}', 24],
    ["a fraction", '{"fontSize":20.5}', 24],
    ["text", '{"fontSize":"30"}', 24],
    ["null", '{"fontSize":null}', 24],
    ["not a record", "[30]", 24],
    ["unreadable text", "{fontSize:", 24],
    ["a good size", '{"fontSize":30}', 30],
  ])("starts from the default for %s", (_, text, size) => {
    localStorage.setItem(AZKAR_KEY, text);
    expect(createAdhkarPrefs().get().fontSize).toBe(size);
  });

  it("keeps fields it does not know when it replaces a bad size", () => {
    expect(mergeAdhkarPrefs({ fontSize: 99, extra: true })).toEqual({ fontSize: 24, extra: true });
  });

  it("still changes the size for this run when storage refuses to save it", () => {
    breakStorage("setItem");
    const prefs = createAdhkarPrefs();
    stepTextSize(1, prefs);
    expect(prefs.get().fontSize).toBe(26);
    vi.unstubAllGlobals();
    expect(localStorage.getItem(AZKAR_KEY)).toBeNull();
  });
});
