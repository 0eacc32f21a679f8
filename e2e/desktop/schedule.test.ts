// The interface's background sync, seen from the core: with a city stored, the schedule the
// page builds reaches the scheduler (a damaged record too), and the tray names the next prayer
// and keeps counting down whatever page the window was closed on.
import { afterEach, expect, test } from "vitest";
import { buildTimeline, prayerStatus } from "../../ui/prayer/day_times";
import { formatClockTime, prayerLabel } from "../../ui/prayer/format";
import { zonedCivilDate } from "../../ui/prayer/time";
import { trayTooltipText } from "../../ui/app/models/schedule";
import { DEFAULT_SETTINGS, SETTINGS_KEY } from "../../ui/app/models/settings";
import { scheduleContext } from "../../ui/app/services/sync";
import { waitFor } from "./harness/commands";
import { trayTooltip, TrayWatcher } from "./harness/tray";
import { Session } from "./harness/webdriver";
import { closeWindow, mainWindow, waitForWindow } from "./harness/windows";
import { CAIRO, expectedNextAlarm, endCaseForgetting, nextAlarmInCore } from "./stored_city";

let session: Session | undefined;
afterEach(async () => {
  await endCaseForgetting(session);
  session = undefined;
});

const STORED = { ...DEFAULT_SETTINGS, location: CAIRO };

/** Starts the program, stores `record` as the page's settings and starts the page again. */
async function startWithStored(record: object): Promise<string> {
  const watcher = await TrayWatcher.start();
  session = await Session.start([]);
  const item = await watcher.waitForItem(session.pid);
  await session.execute("localStorage.setItem(arguments[0], arguments[1])", [
    SETTINGS_KEY,
    JSON.stringify(record),
  ]);
  await session.navigate(await session.execute<string>("return location.href"));
  return item;
}

/** The tooltip the tray should show at `now`. */
function expectedTooltip(now: number): string {
  const today = zonedCivilDate(now, CAIRO.timeZone);
  const next = prayerStatus(now, buildTimeline(today, scheduleContext(STORED, CAIRO))).next;
  return trayTooltipText(next, STORED, now);
}

test("a stored city: next_alarm is the next prayer alarm and the tray names the next prayer", async () => {
  const item = await startWithStored({ location: CAIRO });
  const next = await nextAlarmInCore(session!);
  const now = Date.now();
  const expected = expectedNextAlarm(now, CAIRO)!;
  expect(next).toEqual({ ...expected, url: null });
  expect(next.kind).toBe("adhan");
  expect(next.title).toMatch(/^حان الآن وقت صلاة (الفجر|الظهر|الجمعة|العصر|المغرب|العشاء)$/);
  expect(next.body.startsWith("القاهرة، ")).toBe(true);

  // the tooltip follows the home screen's next event, which may be sunrise
  const today = zonedCivilDate(now, CAIRO.timeZone);
  const upcoming = prayerStatus(now, buildTimeline(today, scheduleContext(STORED, CAIRO))).next;
  const head = `نورفيا — ${prayerLabel(upcoming.event)} ${formatClockTime(upcoming.time, { timeZone: CAIRO.timeZone })} (بعد `;
  const tooltip = await waitFor("the next prayer in the tray", async () => {
    const text = await trayTooltip(item);
    return text.startsWith(head) ? text : undefined;
  });
  expect(tooltip.slice(head.length)).toMatch(/^[٠-٩]{2}:[٠-٩]{2}\)$/);
});

test("a damaged record keeps its city: the schedule reaches the core and the window is usable", async () => {
  await startWithStored({
    location: CAIRO,
    volume: "loud",
    calc: { adjustments: { fajr: "x" }, method: 7 },
    alerts: { adhanSound: null, prayers: [] },
    numerals: "roman",
  });
  const next = await nextAlarmInCore(session!);
  expect(next).toEqual({ ...expectedNextAlarm(Date.now(), CAIRO)!, url: null });
  expect(
    await session!.execute("return document.querySelectorAll('.times-card .row-time').length"),
  ).toBe(6);
  await session!.execute("document.querySelector('[aria-label=\"الإعدادات\"]').click()");
  await waitFor("the settings page", () =>
    session!.execute<boolean>(
      "return document.querySelector('.stack-page:not([hidden]) h1')?.textContent === 'الإعدادات'",
    ),
  );
});

test("a city name cut inside a surrogate pair still reaches the core, and the home screen has no notice", async () => {
  const watcher = await TrayWatcher.start();
  session = await Session.start([]);
  await watcher.waitForItem(session.pid);
  // the page's own JSON.stringify writes the half pair as \ud800
  await session.execute(
    `const record = JSON.parse(arguments[1]);
    record.location.name += String.fromCharCode(0xd800);
    localStorage.setItem(arguments[0], JSON.stringify(record));`,
    [SETTINGS_KEY, JSON.stringify({ location: CAIRO })],
  );
  await session.navigate(await session.execute<string>("return location.href"));
  const next = await nextAlarmInCore(session);
  expect(next.body.startsWith("القاهرة\uFFFD، ")).toBe(true);
  expect(
    await session.execute("return document.querySelector('.home [role=alert]') === null"),
  ).toBe(true);
});

test("closed on the settings page, the tray's countdown still follows the clock", async () => {
  const item = await startWithStored({ location: CAIRO });
  await waitFor("the next prayer in the tray", async () =>
    (await trayTooltip(item)).includes("(بعد "),
  );
  await session!.execute("document.querySelector('[aria-label=\"الإعدادات\"]').click()");
  await waitFor("the settings page", () =>
    session!.execute<boolean>(
      "return document.querySelector('.stack-page:not([hidden]) h1')?.textContent === 'الإعدادات'",
    ),
  );
  const pid = session!.pid;
  await closeWindow((await waitForWindow(pid, "shown", (w) => w.mapped)).id);
  await waitForWindow(pid, "hidden", (w) => !w.mapped);
  expect(await mainWindow(pid)).toMatchObject({ mapped: false });

  // the text names hours and minutes: it must change within a minute
  const before = await trayTooltip(item);
  const after = await waitFor(
    "the tray's countdown to move on",
    async () => {
      const text = await trayTooltip(item);
      return text !== before ? text : undefined;
    },
    65_000,
    500,
  );
  const now = Date.now();
  expect([expectedTooltip(now), expectedTooltip(now - 1000)]).toContain(after);
}, 120_000);
