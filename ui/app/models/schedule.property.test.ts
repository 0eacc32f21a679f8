// The week's alarm list for any catalogue city below 60°, any moment and any alert choices: ids
// unique, every alarm one of the seven days' (or a late Isha of the day before) and due after now, and one id always the same alarm
// however often and whenever the list is rebuilt.
import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { floorMod } from "../../prayer/angles";
import {
  addCivilDays,
  epochDay,
  utcInstant,
  zonedCivilDate,
  zonedParts,
  type Instant,
} from "../../prayer/time";
import { scheduleContext } from "../services/sync";
import { CITIES, savedLocation } from "./cities";
import { buildAlarms } from "./schedule";
import { DEFAULT_SETTINGS, mergeSettings, type Settings } from "./settings";

const DAY_MS = 86_400_000;

/** The instant the civil day `date` begins in `zone` (the first instant whose date it is). */
function startOfDay(date: { year: number; month: number; day: number }, zone: string): Instant {
  let t = utcInstant(date.year, date.month - 1, date.day, 0, 0, 0) - 14 * 3_600_000;
  for (;;) {
    const p = zonedParts(t, zone);
    if (p.year === date.year && p.month === date.month && p.day === date.day) return t;
    t += 15 * 60_000;
  }
}

const cities = CITIES.filter((city) => Math.abs(city.latitude) < 60);
const mode = fc.constantFrom("adhan", "short", "notification", "off");
const alert = fc.record({ mode, reminderMinutes: fc.integer({ min: 0, max: 60 }) });
const settings: fc.Arbitrary<Settings> = fc
  .record({
    calc: fc.record({
      method: fc.constantFrom("auto", "mwl", "karachi", "north_america", "moonsighting"),
      madhab: fc.constantFrom("shafi", "hanafi"),
      highLatitudeRule: fc.constantFrom("auto", "seventhofthenight", "twilightangle"),
      adjustments: fc.record({
        fajr: fc.integer({ min: -30, max: 30 }),
        sunrise: fc.integer({ min: -30, max: 30 }),
        dhuhr: fc.integer({ min: -30, max: 30 }),
        asr: fc.integer({ min: -30, max: 30 }),
        maghrib: fc.integer({ min: -30, max: 30 }),
        isha: fc.integer({ min: -30, max: 30 }),
      }),
      ramadanIshaExtension: fc.boolean(),
    }),
    hijriAdjustment: fc.integer({ min: -2, max: 2 }),
    alerts: fc.record({
      enabled: fc.constant(true),
      prayers: fc.record({ fajr: alert, dhuhr: alert, asr: alert, maghrib: alert, isha: alert }),
      sunrise: fc.boolean(),
      azkarMorning: fc.boolean(),
      azkarEvening: fc.boolean(),
    }),
  })
  .map(({ alerts, ...rest }) =>
    mergeSettings({ ...rest, alerts: { ...DEFAULT_SETTINGS.alerts, ...alerts } }),
  );

const week = fc.record({
  city: fc.constantFrom(...cities),
  // 2000 to 2060, any millisecond
  now: fc.integer({ min: 946_684_800_000, max: 2_840_140_800_000 }),
  settings,
  later: fc.integer({ min: 1, max: 3 * DAY_MS }),
});

describe("buildAlarms over a week", () => {
  it("gives unique ids, instants inside the week, and the same alarm for an id on every rebuild", () => {
    fc.assert(
      fc.property(week, ({ city, now, settings: s, later }) => {
        const location = savedLocation(city);
        const context = scheduleContext(s, location);
        const today = zonedCivilDate(now, location.timeZone);
        const alarms = buildAlarms(now, today, context);

        expect(new Set(alarms.map((a) => a.id)).size).toBe(alarms.length);
        const first = epochDay(today.year, today.month, today.day);
        // the seven days, and the day before for an Isha still to come after midnight
        const days = [-1, 0, 1, 2, 3, 4, 5, 6].map((i) => floorMod(first + i, 100_000));
        // in summer far north the last day's Isha may fall after midnight, never much later
        const end = startOfDay(addCivilDays(today, 7), location.timeZone) + 6 * 3_600_000;
        for (const alarm of alarms) {
          expect(days).toContain(Math.floor(alarm.id / 16));
          expect(alarm.triggerAt).toBeGreaterThan(now);
          expect(alarm.triggerAt).toBeLessThan(end);
        }

        expect(buildAlarms(now, today, context)).toEqual(alarms);
        const then = now + later;
        const rebuilt = buildAlarms(then, zonedCivilDate(then, location.timeZone), context);
        const before = new Map(alarms.map((a) => [a.id, a]));
        for (const alarm of rebuilt) {
          const earlier = before.get(alarm.id);
          if (earlier) expect(alarm).toEqual(earlier);
        }
        // nothing still ahead of the later moment is lost from the earlier list's days
        for (const alarm of alarms)
          if (alarm.triggerAt > then && alarm.kind !== "refresh")
            expect(rebuilt.find((a) => a.id === alarm.id)).toEqual(alarm);
      }),
      { numRuns: 300 },
    );
  }, 120_000);
});

describe("a rebuild between midnight and a late Isha", () => {
  it("keeps that Isha, which belongs to the day before", () => {
    const london = savedLocation(CITIES.find((city) => city.id === "london")!);
    const s = mergeSettings({
      calc: { ...DEFAULT_SETTINGS.calc, highLatitudeRule: "middleofthenight" },
    });
    const context = scheduleContext(s, london);
    fc.assert(
      fc.property(
        fc.integer({ min: 0, max: 40 }),
        fc.integer({ min: 0, max: 59 }),
        (dayOfSummer, minute) => {
          // a night from mid May: Isha by the middle of the night comes after midnight
          const evening = addCivilDays({ year: 2025, month: 5, day: 15 }, dayOfSummer);
          const yesterday = buildAlarms(
            startOfDay(evening, london.timeZone),
            evening,
            context,
          ).find((a) => a.event === "isha")!;
          const midnight = startOfDay(addCivilDays(evening, 1), london.timeZone);
          if (yesterday.triggerAt <= midnight) return;
          const now = Math.min(midnight + minute * 60_000, yesterday.triggerAt - 1);
          const rebuilt = buildAlarms(now, zonedCivilDate(now, london.timeZone), context);
          expect(rebuilt.find((a) => a.id === yesterday.id)).toEqual(yesterday);
        },
      ),
    );
  });
});
