// A start with a city stored paints the last start's home screen before the interface's module
// has run, then the interface draws its own over it with the same times; after a changed setting
// the start draws only its own.
import { afterEach, expect, test } from "vitest";
import { stopEverything } from "./harness/cleanup";
import { waitFor } from "./harness/commands";
import { Session } from "./harness/webdriver";
import { CAIRO, forgetStoredSettings } from "./stored_city";
import { SETTINGS_KEY } from "../../ui/app/models/settings";
import { SNAPSHOT_KEY, type HomeSnapshot } from "../../ui/app/services/home_snapshot_record";

let started: Session | undefined;
afterEach(async () => {
  await started?.execute("localStorage.removeItem(arguments[0])", [SNAPSHOT_KEY]).catch(() => {});
  await forgetStoredSettings(started);
  started = undefined;
  await stopEverything();
});

interface Start {
  /** the early screen was put in the window */
  snapshotDrawn: boolean;
  /** the first frame with times was painted before the module drew its screen */
  firstFrameBeforeModule: boolean;
  firstFrames: number;
  times: string[];
  record: HomeSnapshot | null;
}

/** A fresh start of the program, once the module's own screen has been painted and recorded. */
async function start(previous: HomeSnapshot | null): Promise<Start> {
  await started?.end();
  await stopEverything();
  started = await Session.start([]);
  return waitFor(
    "the interface's own first frame, recorded",
    () =>
      started!.execute<Start | false>(
        `const raw = localStorage.getItem(arguments[0]);
         const record = raw && JSON.parse(raw);
         if (!record || record.drawnAt <= arguments[1]) return false;
         const [first] = performance.getEntriesByName("noorvia:first-frame");
         const [rendered] = performance.getEntriesByName("noorvia:frame-rendered");
         return {
           snapshotDrawn: window.__noorviaHomeSnapshot?.drawn ?? false,
           firstFrameBeforeModule: first.startTime < rendered.startTime,
           firstFrames: performance.getEntriesByName("noorvia:first-frame").length,
           times: [...document.querySelectorAll(".times-card .row-time")].map((e) => e.textContent),
           record,
         };`,
        [SNAPSHOT_KEY, previous?.drawnAt ?? 0],
      ),
    20_000,
  );
}

/** The times the record's screen shows. */
const recordedTimes = (session: Session, record: HomeSnapshot) =>
  session.execute<string[]>(
    `const page = new DOMParser().parseFromString(arguments[0], "text/html");
     return [...page.querySelectorAll(".times-card .row-time")].map((e) => e.textContent);`,
    [record.markup],
  );

/** Starts with `settings` stored until the start's record holds for 30 s more. */
async function recordedStart(settings: object): Promise<Start> {
  started = await Session.start([]);
  await started.execute("localStorage.setItem(arguments[0], arguments[1])", [
    SETTINGS_KEY,
    JSON.stringify(settings),
  ]);
  let first = await start(null);
  // a record made just before a prayer time is over before the next start reads it
  while (first.record!.validUntil < Date.now() + 30_000) first = await start(first.record);
  return first;
}

test("a second start with a city stored paints the last screen first, then the live one with the same times", async () => {
  const first = await recordedStart({ location: CAIRO });
  expect(first.times).toHaveLength(6);

  const second = await start(first.record);
  expect(second.snapshotDrawn).toBe(true);
  expect(second.firstFrameBeforeModule).toBe(true);
  expect(second.firstFrames).toBe(1);
  expect(await recordedTimes(started!, first.record!)).toEqual(first.times);
  expect(second.times).toEqual(first.times);
}, 90_000);

test("after a changed setting the start draws only its own screen, in the new setting", async () => {
  const first = await recordedStart({ location: CAIRO });
  await started!.execute("localStorage.setItem(arguments[0], arguments[1])", [
    SETTINGS_KEY,
    JSON.stringify({ location: CAIRO, numerals: "latn" }),
  ]);

  const second = await start(first.record);
  expect(second.snapshotDrawn).toBe(false);
  expect(second.firstFrameBeforeModule).toBe(false);
  expect(second.firstFrames).toBe(1);
  expect(second.times.join(" ")).toMatch(/^[^٠-٩]*[0-9][^٠-٩]*$/);
  expect(second.times).not.toEqual(first.times);
}, 90_000);
