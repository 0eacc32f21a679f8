// @vitest-environment happy-dom
// @vitest-environment-options {"settings": {"handleDisabledFileLoadingAsSuccess": true}}
import { cleanup, waitFor } from "@testing-library/preact";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { HomeScreen } from "../screens/HomeScreen";
import { SETTINGS_KEY, createSettingsStore } from "../models/settings";
import { CAIRO } from "../testing/places";
import { createTestServices, renderWithServices } from "../testing/test_services";
import { homeSnapshot } from "./home_snapshot";
import { SNAPSHOT_KEY, type HomeSnapshot } from "./home_snapshot_record";
import SCRIPT from "../../public/assets/home_snapshot.js?raw";

const BUILD = "/assets/index-test.js";
const STORED = JSON.stringify({ location: CAIRO });
// Cairo, Sunday 4 January 2027, 10:00 local: Dhuhr (12:01) is next
const MORNING = Date.parse("2027-01-04T08:00:00Z");

// the engine's faces are not part of this environment; these load at once
class LoadedFace {
  constructor(
    readonly family: string,
    readonly source: string,
  ) {}
  load() {
    return Promise.resolve(this);
  }
}

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.stubGlobal("FontFace", LoadedFace);
  if (!document.fonts) Object.defineProperty(document, "fonts", { value: new Set() });
  localStorage.clear();
});
afterEach(() => {
  cleanup();
  document.body.replaceChildren();
  delete window.__noorviaHomeSnapshot;
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

/** The home screen as this module draws it at `now` from the stored settings, once settled. */
async function drawnHome(now: number): Promise<string> {
  vi.setSystemTime(now);
  const services = { ...createTestServices(), settings: createSettingsStore() };
  const view = renderWithServices(<HomeScreen go={() => {}} />, services);
  await waitFor(() => expect(view.container.querySelector(".times-card")).not.toBeNull());
  const html = view.container.innerHTML;
  cleanup();
  return html;
}

async function recordAt(now: number): Promise<HomeSnapshot> {
  vi.setSystemTime(now);
  const services = { ...createTestServices(), settings: createSettingsStore() };
  const view = renderWithServices(<HomeScreen go={() => {}} />, services);
  await waitFor(() => expect(view.container.querySelector(".times-card")).not.toBeNull());
  const record = homeSnapshot(
    view.container,
    services.settings.get(),
    localStorage.getItem(SETTINGS_KEY),
    now,
    BUILD,
  );
  cleanup();
  expect(record).not.toBeNull();
  return record!;
}

/** Runs the page's early script as the parser would at `now`; the root's markup after it. */
async function startAt(now: number): Promise<string> {
  vi.setSystemTime(now);
  document.body.innerHTML = `<div id="root"></div><script type="module" src="${BUILD}"></script>`;
  // the page's own classic script, evaluated as the parser would evaluate it
  // eslint-disable-next-line @typescript-eslint/no-implied-eval
  new Function(SCRIPT)();
  await window.__noorviaHomeSnapshot?.painted;
  return document.getElementById("root")!.innerHTML;
}

describe("the home screen's snapshot", () => {
  it("paints what this module draws for the same state, its countdown turned to the start", async () => {
    localStorage.setItem(SETTINGS_KEY, STORED);
    localStorage.setItem(SNAPSHOT_KEY, JSON.stringify(await recordAt(MORNING)));
    const later = MORNING + 47 * 60_000 + 13_500;
    const painted = await startAt(later);
    expect(painted).toContain("times-card");
    expect(window.__noorviaHomeSnapshot?.drawn).toBe(true);
    expect(painted).toBe(await drawnHome(later));
  });

  type Case = [string, (record: HomeSnapshot) => string | null, number?];
  const cases: Case[] = [
    ["the next prayer has come", (r) => JSON.stringify(r), Date.parse("2027-01-04T10:01:30Z")],
    ["another day", (r) => JSON.stringify(r), MORNING + 86_400_000],
    [
      "a changed setting",
      (r) => JSON.stringify({ ...r, settings: r.settings.replace("}}", '}, "numerals": "latn"}') }),
    ],
    ["the machine's zone changed", (r) => JSON.stringify({ ...r, zoneOffset: r.zoneOffset + 60 })],
    ["another build", (r) => JSON.stringify({ ...r, build: "/assets/index-other.js" })],
    ["a record of another version", (r) => JSON.stringify({ ...r, version: 2 })],
    ["a record without markup", (r) => JSON.stringify({ ...r, markup: undefined })],
    ["corrupt JSON", (r) => JSON.stringify(r).slice(0, 40)],
  ];
  it.each(cases)("is not used after %s", async (_, stored, at = MORNING + 60_000) => {
    localStorage.setItem(SETTINGS_KEY, STORED);
    const record = await recordAt(MORNING);
    localStorage.setItem(SNAPSHOT_KEY, stored(record)!);
    expect(await startAt(at)).toBe("");
    expect(window.__noorviaHomeSnapshot).toBeUndefined();
  });

  it("gives way to the module's own start when its faces do not load in time", async () => {
    localStorage.setItem(SETTINGS_KEY, STORED);
    localStorage.setItem(SNAPSHOT_KEY, JSON.stringify(await recordAt(MORNING)));
    vi.stubGlobal(
      "FontFace",
      class extends LoadedFace {
        override load() {
          return new Promise<never>(() => {});
        }
      },
    );
    vi.useFakeTimers({ toFake: ["Date", "setTimeout", "clearTimeout"] });
    const started = startAt(MORNING + 60_000);
    await vi.advanceTimersByTimeAsync(1500);
    expect(await started).toBe("");
    expect(window.__noorviaHomeSnapshot?.drawn).toBe(false);
  });

  it("is not used once the settings are gone", async () => {
    localStorage.setItem(SETTINGS_KEY, STORED);
    localStorage.setItem(SNAPSHOT_KEY, JSON.stringify(await recordAt(MORNING)));
    localStorage.removeItem(SETTINGS_KEY);
    expect(await startAt(MORNING + 60_000)).toBe("");
  });

  it("holds no record for a screen without times", async () => {
    const root = document.createElement("div");
    root.innerHTML = "<section class='first-run'></section>";
    const settings = createSettingsStore().get();
    expect(homeSnapshot(root, settings, "{}", MORNING, BUILD)).toBeNull();
  });
});
