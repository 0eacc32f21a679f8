// The interface's background sync, seen from the core: with a city stored, the schedule the
// page builds reaches the scheduler, and the home screen writes the next prayer in the tray.
import { afterEach, expect, test } from "vitest";
import { buildTimeline, prayerStatus } from "../../ui/prayer/day_times";
import { formatClockTime, prayerLabel } from "../../ui/prayer/format";
import { zonedCivilDate } from "../../ui/prayer/time";
import { CITIES } from "../../ui/app/cities";
import { buildAlarms } from "../../ui/app/schedule";
import { DEFAULT_SETTINGS, SETTINGS_KEY } from "../../ui/app/settings";
import { scheduleContext } from "../../ui/app/sync";
import type { Alarm } from "../../ui/app/bridge";
import {
  Session,
  stopEverything,
  trayTooltip,
  TrayWatcher,
  waitFor,
} from "./harness";

const {
  id: cityId,
  name,
  latitude,
  longitude,
  country,
  timeZone,
} = CITIES.find((c) => c.id === "cairo")!;
const CAIRO = { cityId, name, latitude, longitude, country, timeZone };

let session: Session | undefined;
afterEach(async () => {
  await session?.end();
  session = undefined;
  await stopEverything();
});

const STORED = { ...DEFAULT_SETTINGS, location: CAIRO };

/** The alarm the core should name next, from the same builder at the same moment. */
function expectedNextAlarm(now: number): Alarm | undefined {
  const today = zonedCivilDate(now, CAIRO.timeZone);
  return buildAlarms(now, today, scheduleContext(STORED, CAIRO)).find(
    (a) => a.triggerAt > now,
  );
}

test("a stored city: next_alarm is the next prayer alarm and the tray names the next prayer", async () => {
  const watcher = await TrayWatcher.start();
  session = await Session.start([]);
  const item = await watcher.waitForItem(session.pid);

  // store the city, then start the page again as on a later launch
  await session.execute("localStorage.setItem(arguments[0], arguments[1])", [
    SETTINGS_KEY,
    JSON.stringify({ location: CAIRO }),
  ]);
  await session.navigate(await session.execute<string>("return location.href"));

  const next = await waitFor(
    "the page's schedule in the core",
    async () => {
      const answer = await session!.invoke("next_alarm");
      return answer.ok && answer.value !== null
        ? (answer.value as Alarm)
        : undefined;
    },
    15_000,
  );
  const now = Date.now();
  const expected = expectedNextAlarm(now)!;
  expect(next).toEqual({ ...expected, url: null });
  expect(next.kind).toBe("adhan");
  expect(next.title).toMatch(
    /^حان الآن وقت صلاة (الفجر|الظهر|الجمعة|العصر|المغرب|العشاء)$/,
  );
  expect(next.body.startsWith("القاهرة · ")).toBe(true);

  // the tooltip follows the home screen's next event, which may be sunrise
  const today = zonedCivilDate(now, CAIRO.timeZone);
  const upcoming = prayerStatus(
    now,
    buildTimeline(today, scheduleContext(STORED, CAIRO)),
  ).next;
  const head = `نورفيا — ${prayerLabel(upcoming.event)} ${formatClockTime(upcoming.time, { timeZone: CAIRO.timeZone })} (بعد `;
  const tooltip = await waitFor("the next prayer in the tray", async () => {
    const text = await trayTooltip(item);
    return text.startsWith(head) ? text : undefined;
  });
  expect(tooltip.slice(head.length)).toMatch(/^[٠-٩]{2}:[٠-٩]{2}\)$/);
});
