// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { breakStorage, limitStorage } from "../testing/broken_storage";
import { CITIES, savedLocation } from "./cities";
import { createSettingsStore, DEFAULT_SETTINGS, SETTINGS_KEY, type Settings } from "./settings";

/** The record a start with the current local storage reads. */
const loadSettings = (): Settings => createSettingsStore().get();

/** The settings store of a start with `stored` in local storage. */
function startWith(stored: string | null) {
  localStorage.clear();
  if (stored !== null) localStorage.setItem(SETTINGS_KEY, stored);
  const store = createSettingsStore();
  return {
    getSettings: store.get,
    updateSettings: store.set,
    subscribeSettings: store.subscribe,
    health: store.health,
  };
}

afterEach(() => vi.unstubAllGlobals());

describe("DEFAULT_SETTINGS", () => {
  it("takes its sounds from the catalogue; no shipped Fajr recording, so Fajr uses the adhan's", () => {
    const nabawi = { kind: "bundled", id: "nabawi", name: "أذان جميل" };
    expect(DEFAULT_SETTINGS.alerts.adhanSounds).toEqual({
      fajr: nabawi,
      dhuhr: nabawi,
      asr: nabawi,
      maghrib: nabawi,
      isha: nabawi,
    });
  });
});

describe("the five adhan choices of a stored record", () => {
  const file = { kind: "file", uri: "/home/u/a.mp3", name: "a.mp3" };
  const velmora = { kind: "bundled", id: "velmora", name: "v" };
  const gone = { kind: "bundled", id: "gone", name: "x" };
  const nabawi = DEFAULT_SETTINGS.alerts.adhanSounds.dhuhr;
  const five = (fajr: object, rest: object) => ({
    fajr,
    dhuhr: rest,
    asr: rest,
    maghrib: rest,
    isha: rest,
  });

  beforeEach(() => localStorage.clear());

  it.each<[string, Record<string, unknown>, object]>([
    // an older record: one general choice, and Fajr's own or null for "the same"
    ["the general choice alone", { adhanSound: file }, five(file, file)],
    ["Fajr the same as the general", { adhanSound: file, fajrSound: null }, five(file, file)],
    ["Fajr its own", { adhanSound: file, fajrSound: velmora }, five(velmora, file)],
    ["Fajr's own alone", { fajrSound: velmora }, five(velmora, nabawi)],
    ["a damaged general choice", { adhanSound: null, fajrSound: velmora }, five(velmora, nabawi)],
    [
      "a Fajr recording that no longer ships",
      { adhanSound: file, fajrSound: gone },
      five(file, file),
    ],
    [
      "a damaged general under Fajr's 'the same'",
      { adhanSound: 7, fajrSound: null },
      five(nabawi, nabawi),
    ],
    // a newer record's five win; an entry missing or damaged falls back to what the old fields meant
    [
      "the five beside the old fields",
      { adhanSound: file, adhanSounds: { asr: velmora, isha: gone, maghrib: null } },
      { ...five(file, file), asr: velmora },
    ],
    ["the five not a record", { adhanSounds: [file], fajrSound: velmora }, five(velmora, nabawi)],
  ])("%s", (_, alerts, adhanSounds) => {
    localStorage.setItem(SETTINGS_KEY, JSON.stringify({ clock: "24h", alerts }));
    const read = loadSettings();
    expect(read.alerts.adhanSounds).toEqual(adhanSounds);
    expect(read.clock).toBe("24h");
  });
});

describe("reading the stored record", () => {
  const d = DEFAULT_SETTINGS;
  const fileSound = { kind: "file", uri: "/home/u/a.mp3", name: "a.mp3" };
  const location = savedLocation(CITIES.find((c) => c.id === "cairo")!);

  beforeEach(() => localStorage.clear());

  it.each<[string, unknown, Settings]>([
    [
      "alerts holding only a short Fajr entry",
      { alerts: { prayers: { fajr: { mode: "short" } } } },
      {
        ...d,
        alerts: { ...d.alerts, prayers: { ...d.alerts.prayers, fajr: { mode: "short" } as never } },
      },
    ],
    [
      "calc holding only a method",
      { calc: { method: "egyptian" } },
      { ...d, calc: { ...d.calc, method: "egyptian" } },
    ],
    [
      "one adjustment",
      { calc: { adjustments: { isha: 3 } } },
      { ...d, calc: { ...d.calc, adjustments: { ...d.calc.adjustments, isha: 3 } } },
    ],
    [
      "nested values other than calc and alerts are taken whole",
      { location, alerts: { shortSound: fileSound } },
      { ...d, location, alerts: { ...d.alerts, shortSound: fileSound as never } },
    ],
    [
      "fields the defaults do not know",
      { numerals: "latn", futureField: { a: 1 } },
      { ...d, numerals: "latn", futureField: { a: 1 } } as Settings,
    ],
    ["calc that is not a record", { calc: "x", alerts: [1] }, d],
  ])("merges a stored record with %s", (_, stored, expected) => {
    localStorage.setItem(SETTINGS_KEY, JSON.stringify(stored));
    expect(loadSettings()).toEqual(expected);
  });

  describe("a damaged record", () => {
    // every row keeps the city and the numerals; only the damaged fields fall back
    const kept = { location, numerals: "latn" };
    const calc = (patch: object) => ({ calc: { ...d.calc, ...patch } });
    const alerts = (patch: object) => ({ alerts: { ...d.alerts, ...patch } });
    const prayers = (patch: object) => alerts({ prayers: { ...d.alerts.prayers, ...patch } });
    const noCity = { location: null };

    it.each<[string, Record<string, unknown>, object]>([
      ["a wrong-typed volume", { volume: "loud" }, {}],
      ["a quiet day that is no date", { quietDay: "tomorrow" }, {}],
      ["a volume out of range, and null flags", { volume: 7, autostart: null, showPhotos: 0 }, {}],
      ["a volume below the slider's lowest", { volume: 0.05 }, {}],
      [
        "a location without coordinates",
        { location: { ...location, latitude: undefined } },
        noCity,
      ],
      [
        "a location without a time zone",
        { location: { ...location, timeZone: undefined } },
        noCity,
      ],
      [
        "a location in an unknown zone",
        { location: { ...location, timeZone: "Mars/Olympus" } },
        noCity,
      ],
      ["a non-text country", { location: { ...location, country: 818 } }, noCity],
      [
        "a custom place past the pole",
        { location: { ...location, cityId: "custom", latitude: 95 } },
        noCity,
      ],
      ["an array for the location", { location: [30, 31] }, noCity],
      [
        "a null adhan sound, next to a setting that is fine",
        { alerts: { adhanSounds: { ...d.alerts.adhanSounds, asr: null }, sunrise: true } },
        alerts({ sunrise: true }),
      ],
      [
        "sounds of no known shape or id",
        {
          alerts: {
            adhanSounds: { fajr: { kind: "bundled", id: "gone", name: "x" } },
            shortSound: { kind: "file" },
          },
        },
        {},
      ],
      [
        "a non-number adjustment",
        { calc: { adjustments: { fajr: "x", isha: 3, dhuhr: 2.5, asr: 99 } } },
        calc({ adjustments: { ...d.calc.adjustments, isha: 3 } }),
      ],
      [
        "unknown calculation values",
        {
          calc: {
            method: "martian",
            madhab: "maliki",
            highLatitudeRule: 5,
            ramadanIshaExtension: "yes",
          },
        },
        {},
      ],
      [
        "unknown display values",
        { numerals: "roman", clock: 24, hijriAdjustment: 1.5 },
        { numerals: "arab" },
      ],
      [
        "bad prayer entries",
        {
          alerts: {
            prayers: {
              asr: { mode: "loud", reminderMinutes: "ten" },
              isha: "off",
              fajr: { mode: "off", reminderMinutes: 10 },
            },
          },
        },
        prayers({
          asr: { mode: "adhan", reminderMinutes: 0 },
          fajr: { mode: "off", reminderMinutes: 10 },
        }),
      ],
      [
        "arrays in place of objects",
        { calc: [], alerts: { enabled: "no", prayers: [] }, hijriAdjustment: [] },
        {},
      ],
      ["arrays in place of the calc's adjustments", { calc: { adjustments: [1, 2] } }, {}],
    ])("keeps the rest of a record with %s", (_, damage, fallback) => {
      localStorage.setItem(SETTINGS_KEY, JSON.stringify({ ...kept, ...damage }));
      expect(loadSettings()).toEqual({ ...d, ...kept, ...fallback });
    });
  });

  it.each([["not json {"], ["42"], ['"text"'], ["null"]])("gives the defaults for %s", (text) => {
    localStorage.setItem(SETTINGS_KEY, text);
    expect(loadSettings()).toEqual(DEFAULT_SETTINGS);
  });

  it("gives the defaults when storage refuses the read, and writes nothing over what it holds", () => {
    const stored = JSON.stringify({ clock: "24h" });
    localStorage.setItem(SETTINGS_KEY, stored);
    breakStorage("getItem");
    const store = createSettingsStore();
    expect(store.get()).toEqual(DEFAULT_SETTINGS);
    store.set({ volume: 0.2 });
    expect(store.health.get().unsaved).toBe(true);
    vi.unstubAllGlobals();
    expect(localStorage.getItem(SETTINGS_KEY)).toBe(stored);
  });
});

describe("the settings store", () => {
  it("keeps text it cannot read (a record cut short, the city in it) aside through later saves", () => {
    const cut = JSON.stringify({ location: savedLocation(CITIES[0]), clock: "24h" }).slice(0, -9);
    const s = startWith(cut);
    expect(s.getSettings()).toEqual(DEFAULT_SETTINGS);
    s.updateSettings({ numerals: "latn" });
    expect(localStorage.getItem(`${SETTINGS_KEY}-unreadable`)).toBe(cut);
    expect(JSON.parse(localStorage.getItem(SETTINGS_KEY)!)).toEqual({
      ...DEFAULT_SETTINGS,
      numerals: "latn",
    });
  });

  it("writes nothing back from a damaged record until the user changes something", () => {
    const damaged = JSON.stringify({ volume: "loud", clock: "24h", alerts: { shortSound: 3 } });
    const s = startWith(damaged);
    expect(s.getSettings()).toEqual({ ...DEFAULT_SETTINGS, clock: "24h" });
    expect(localStorage.getItem(SETTINGS_KEY)).toBe(damaged);
    s.updateSettings({ showPhotos: false });
    expect(JSON.parse(localStorage.getItem(SETTINGS_KEY)!)).toEqual({
      ...DEFAULT_SETTINGS,
      clock: "24h",
      showPhotos: false,
    });
  });

  it("writes unknown stored fields back with the record", () => {
    const s = startWith(JSON.stringify({ legacy: true, clock: "24h" }));
    s.updateSettings({ volume: 0.5 });
    expect(JSON.parse(localStorage.getItem(SETTINGS_KEY)!)).toMatchObject({
      legacy: true,
      clock: "24h",
      volume: 0.5,
    });
  });

  it("replaces top-level fields whole, from a record or a function, and notifies in order", () => {
    const s = startWith(null);
    const before = s.getSettings();
    expect(s.getSettings()).toBe(before);
    const order: string[] = [];
    s.subscribeSettings(() => order.push("first"));
    const remove = s.subscribeSettings((next) => order.push(`second:${next.volume}`));
    s.updateSettings((cur) => ({ alerts: { ...cur.alerts, sunrise: true } }));
    remove();
    s.updateSettings({ volume: 0.3 });
    expect(order).toEqual(["first", "second:0.9", "first"]);
    expect(s.getSettings()).toEqual({
      ...DEFAULT_SETTINGS,
      volume: 0.3,
      alerts: { ...DEFAULT_SETTINGS.alerts, sunrise: true },
    });
    expect(before).toEqual(DEFAULT_SETTINGS);
  });

  it("keeps a change in memory, reported unsaved, while storage is over its quota", () => {
    const s = startWith(JSON.stringify({ clock: "24h", notes: "x".repeat(20_000) }));
    limitStorage(10_000);
    const listener = vi.fn();
    s.subscribeSettings(listener);
    s.updateSettings({ autostart: false });
    expect(s.getSettings()).toMatchObject({ autostart: false, clock: "24h" });
    expect(listener).toHaveBeenCalledOnce();
    expect(s.health.get().unsaved).toBe(true);
  });
});
