import { describe, expect, it } from "vitest";
import {
  buildTimeline,
  computeDayTimes,
  DEFAULT_CALC_SETTINGS,
  OUTSIDE_TIMELINE_ERROR,
  PRAYER_EVENTS,
  prayerStatus,
  type CalcSettings,
  type DayContext,
  type DayTimes,
  type PrayerEvent,
  type TimelineEntry,
} from "./day_times";
import { referenceDay } from "./testing/reference_sun";
import { addCivilDays, sameCivilDate, zonedCivilDate, zonedParts, type CivilDate } from "./time";

const DEFAULTS = DEFAULT_CALC_SETTINGS;

interface Place {
  name: string;
  latitude: number;
  longitude: number;
  country: string;
  zone: string;
}

const MAKKAH: Place = {
  name: "Makkah",
  latitude: 21.4225,
  longitude: 39.8262,
  country: "SA",
  zone: "Asia/Riyadh",
};
const LONDON: Place = {
  name: "London",
  latitude: 51.5074,
  longitude: -0.1278,
  country: "GB",
  zone: "Europe/London",
};
const STOCKHOLM: Place = {
  name: "Stockholm",
  latitude: 59.3293,
  longitude: 18.0686,
  country: "SE",
  zone: "Europe/Stockholm",
};
const SYDNEY: Place = {
  name: "Sydney",
  latitude: -33.8688,
  longitude: 151.2093,
  country: "AU",
  zone: "Australia/Sydney",
};
const LOS_ANGELES: Place = {
  name: "Los Angeles",
  latitude: 34.0522,
  longitude: -118.2437,
  country: "US",
  zone: "America/Los_Angeles",
};
const JAKARTA: Place = {
  name: "Jakarta",
  latitude: -6.2088,
  longitude: 106.8456,
  country: "ID",
  zone: "Asia/Jakarta",
};
const AUCKLAND: Place = {
  name: "Auckland",
  latitude: -36.8485,
  longitude: 174.7633,
  country: "NZ",
  zone: "Pacific/Auckland",
};
const SUVA: Place = {
  name: "Suva",
  latitude: -18.1416,
  longitude: 178.4419,
  country: "FJ",
  zone: "Pacific/Fiji",
};
const NEW_YORK: Place = {
  name: "New York",
  latitude: 40.7128,
  longitude: -74.006,
  country: "US",
  zone: "America/New_York",
};

function context(
  place: Place,
  settings: Partial<CalcSettings> = {},
  hijriAdjustment?: number,
): DayContext {
  return {
    coordinates: { latitude: place.latitude, longitude: place.longitude },
    settings: { ...DEFAULTS, ...settings },
    countryCode: place.country,
    hijriAdjustment,
  };
}

const date = (year: number, month: number, day: number): CivilDate => ({ year, month, day });

function clock(instant: number, zone: string): string {
  const { hour, minute } = zonedParts(instant, zone);
  return `${String(hour).padStart(2, "0")}:${String(minute).padStart(2, "0")}`;
}

function clocks(times: DayTimes, zone: string): string[] {
  return PRAYER_EVENTS.map((event) => clock(times[event], zone));
}

function* daysOf(year: number): Generator<CivilDate> {
  for (let d = date(year, 1, 1); d.year === year; d = addCivilDays(d, 1)) yield d;
}

/** The first instant of a civil date in a zone (zones here change offset away from midnight). */
function startOfDay(d: CivilDate, zone: string): number {
  const midnightUtc = Date.UTC(d.year, d.month - 1, d.day);
  let start = midnightUtc;
  for (let i = 0; i < 2; i++) {
    const p = zonedParts(start, zone);
    const wallAsUtc = Date.UTC(p.year, p.month - 1, p.day, p.hour, p.minute, p.second);
    start = midnightUtc - (wallAsUtc - start);
  }
  return start;
}

describe("computeDayTimes worked days", () => {
  it.each<[string, Place, CivilDate, Partial<CalcSettings>, string[]]>([
    [
      "Makkah, 1 Ramadan",
      MAKKAH,
      date(2025, 3, 1),
      {},
      ["05:25", "06:41", "12:33", "15:55", "18:25", "20:25"],
    ],
    [
      "Makkah without the Ramadan extension",
      MAKKAH,
      date(2025, 3, 1),
      { ramadanIshaExtension: false },
      ["05:25", "06:41", "12:33", "15:55", "18:25", "19:55"],
    ],
    [
      "Makkah, hanafi",
      MAKKAH,
      date(2025, 3, 1),
      { madhab: "hanafi" },
      ["05:25", "06:41", "12:33", "16:47", "18:25", "20:25"],
    ],
    [
      "London, midsummer, seventh of the night",
      LONDON,
      date(2025, 6, 21),
      {},
      ["03:40", "04:43", "13:03", "17:25", "21:22", "22:25"],
    ],
    [
      "London, midsummer, middle of the night",
      LONDON,
      date(2025, 6, 21),
      { highLatitudeRule: "middleofthenight" },
      ["01:02", "04:43", "13:03", "17:25", "21:22", "01:02"],
    ],
  ])("%s", (_name, place, day, settings, expected) => {
    expect(clocks(computeDayTimes(day, context(place, settings)), place.zone)).toEqual(expected);
  });
});

describe("computeDayTimes against the ephemeris over 2025", () => {
  // 18°/18° with no method adjustments; the ephemeris reports unrounded instants, so one minute
  // covers the half-minute rounding plus the low-precision solar formulas.
  const settings: Partial<CalcSettings> = {
    method: "jordan",
    highLatitudeRule: "middleofthenight",
  };
  const SUN_ONLY: readonly PrayerEvent[] = ["sunrise", "dhuhr", "asr", "maghrib"];

  it.each<[Place, readonly PrayerEvent[]]>([
    [MAKKAH, PRAYER_EVENTS],
    [JAKARTA, PRAYER_EVENTS],
    [SYDNEY, PRAYER_EVENTS],
    [LOS_ANGELES, PRAYER_EVENTS],
    [NEW_YORK, PRAYER_EVENTS],
    // UTC+13 in its summer: the morning events fall on the previous UT day
    [AUCKLAND, PRAYER_EVENTS],
    // so near the date line that in autumn the sun crosses the meridian before 0h UT
    [SUVA, PRAYER_EVENTS],
    // twilight at 18° lasts all night for weeks in summer up north: the sun's events only
    [LONDON, SUN_ONLY],
    [STOCKHOLM, SUN_ONLY],
  ])(
    "$name within a minute, on the right local date through daylight-saving changes",
    (place, events) => {
      const ctx = context(place, settings);
      for (const day of daysOf(2025)) {
        const times = computeDayTimes(day, ctx);
        const sun = referenceDay(place, day);
        const reference: Record<PrayerEvent, number> = {
          fajr: sun.crossing(-18, false),
          sunrise: sun.crossing(-50 / 60, false),
          dhuhr: sun.transit,
          asr: sun.asr(1),
          maghrib: sun.crossing(-50 / 60, true),
          isha: sun.crossing(-18, true),
        };
        for (const event of events) {
          const where = `${event} of ${day.year}-${day.month}-${day.day}`;
          expect(Math.abs(times[event] - reference[event]), where).toBeLessThan(60_000);
          expect(zonedCivilDate(times[event], place.zone), where).toEqual(day);
        }
      }
    },
  );

  it("compares the hanafi Asr under the same noon-shadow convention", () => {
    const ctx = context(LOS_ANGELES, { ...settings, madhab: "hanafi" });
    for (const day of daysOf(2025)) {
      const asr = computeDayTimes(day, ctx).asr;
      expect(Math.abs(asr - referenceDay(LOS_ANGELES, day).asr(2))).toBeLessThan(60_000);
    }
  });

  it("keeps the wall clock across the 23- and 25-hour days", () => {
    const around = (d: CivilDate, ctx: DayContext) =>
      [-1, 0, 1].map((n) => clock(computeDayTimes(addCivilDays(d, n), ctx).dhuhr, LONDON.zone));
    // Noon moves by seconds from day to day, not by the hour the clocks jump.
    expect(around(date(2025, 3, 30), context(LONDON))).toEqual(["12:06", "13:06", "13:06"]);
    expect(around(date(2025, 10, 26), context(LONDON))).toEqual(["12:46", "11:45", "11:45"]);
  });
});

describe("calculation settings", () => {
  const makkahDay = date(2025, 3, 1);
  const ishaAfterMaghrib = (ctx: DayContext, d: CivilDate) => {
    const t = computeDayTimes(d, ctx);
    return (t.isha - t.maghrib) / 60_000;
  };

  it.each<[string, Partial<CalcSettings>, string, CivilDate, number | undefined, number]>([
    ["1 Ramadan", {}, "SA", makkahDay, undefined, 120],
    ["extension off", { ramadanIshaExtension: false }, "SA", makkahDay, undefined, 90],
    ["29 Sha'ban", {}, "SA", date(2025, 2, 28), undefined, 90],
    ["adjusted back into Sha'ban", {}, "SA", makkahDay, -1, 90],
    ["adjusted forward into Ramadan", {}, "SA", date(2025, 2, 28), 1, 120],
    ["Qatar's interval too", {}, "QA", makkahDay, undefined, 120],
    ["1 Shawwal", {}, "SA", date(2025, 3, 30), undefined, 90],
  ])("Isha interval, %s", (_name, settings, country, d, hijriAdjustment, minutes) => {
    const ctx = { ...context(MAKKAH, settings, hijriAdjustment), countryCode: country };
    expect(ishaAfterMaghrib(ctx, d)).toBe(minutes);
  });

  it("leaves angle-based methods alone in Ramadan", () => {
    const on = computeDayTimes(makkahDay, context(MAKKAH, { method: "egyptian" }));
    const off = computeDayTimes(
      makkahDay,
      context(MAKKAH, { method: "egyptian", ramadanIshaExtension: false }),
    );
    expect(on).toEqual(off);
  });

  it.each<[string, Partial<CalcSettings>, Partial<CalcSettings>]>([
    ["an unknown method as auto", { method: "no-such-method" }, { method: "auto" }],
    [
      "an unknown high-latitude rule as auto",
      { highLatitudeRule: "polar" },
      { highLatitudeRule: "auto" },
    ],
    ["an unknown madhab as shafi", { madhab: "maliki" }, { madhab: "shafi" }],
    [
      "a non-numeric adjustment as 0",
      { adjustments: { fajr: "5" as unknown as number } },
      { adjustments: {} },
    ],
  ])("reads %s", (_name, stored, meant) => {
    for (const place of [LONDON, MAKKAH]) {
      const d = date(2025, 6, 21);
      expect(computeDayTimes(d, context(place, stored))).toEqual(
        computeDayTimes(d, context(place, meant)),
      );
    }
  });

  it("adds the user's and the method's adjustments, but no user offset to other events", () => {
    const d = date(2025, 6, 21);
    const plain = computeDayTimes(d, context(MAKKAH, { method: "dubai" }));
    const adjusted = computeDayTimes(
      d,
      context(MAKKAH, { method: "dubai", adjustments: { fajr: 5, sunrise: -2, isha: 30 } }),
    );
    const minutes = PRAYER_EVENTS.map((e) => (adjusted[e] - plain[e]) / 60_000);
    expect(minutes).toEqual([5, -2, 0, 0, 0, 30]);
    const other = computeDayTimes(d, context(MAKKAH, { method: "kuwait" }));
    // sunrise −3, dhuhr +3, asr +3 and maghrib +3 of Dubai's own method
    expect((plain.sunrise - other.sunrise) / 60_000).toBe(-3);
  });

  it("uses each day's own date in the Gregorian calendar, not the machine's", () => {
    const d = date(2024, 2, 29);
    const t = computeDayTimes(d, context(MAKKAH));
    for (const event of PRAYER_EVENTS)
      expect(sameCivilDate(zonedCivilDate(t[event], MAKKAH.zone), d)).toBe(true);
  });
});

describe("buildTimeline", () => {
  it("holds the three days' events in time order with the date that produced them", () => {
    const d = date(2025, 3, 1);
    const timeline = buildTimeline(d, context(MAKKAH));
    expect(timeline).toHaveLength(18);
    expect(timeline.map((e) => e.event)).toEqual([
      ...PRAYER_EVENTS,
      ...PRAYER_EVENTS,
      ...PRAYER_EVENTS,
    ]);
    expect(timeline.map((e) => e.date.day)).toEqual(
      [28, 1, 2].flatMap((day) => Array(6).fill(day)),
    );
  });

  it("keeps day and event order for equal times and leaves out events that do not exist", () => {
    // Middle-of-the-night rule at London in midsummer: Isha and the next Fajr nearly meet.
    const timeline = buildTimeline(
      date(2025, 6, 21),
      context(LONDON, { highLatitudeRule: "middleofthenight" }),
    );
    for (let i = 1; i < timeline.length; i++) {
      const [a, b] = [timeline[i - 1], timeline[i]];
      expect(a.time <= b.time).toBe(true);
      if (a.time === b.time) expect(a.event).toBe("isha");
    }
    // Beyond the polar circle in midsummer: no sunrise, no sunset, only the events that exist.
    const tromso: Place = {
      name: "Tromsø",
      latitude: 69.6492,
      longitude: 18.9553,
      country: "NO",
      zone: "Europe/Oslo",
    };
    const polar = buildTimeline(date(2025, 6, 21), context(tromso));
    expect(polar.map((e) => e.event)).toEqual(["dhuhr", "asr", "dhuhr", "asr", "dhuhr", "asr"]);
  });
});

describe("prayerStatus", () => {
  const today = date(2025, 3, 1);
  const timeline = buildTimeline(today, context(MAKKAH));
  const todays = computeDayTimes(today, context(MAKKAH));
  const yesterdayIsha = timeline.find((e) => e.event === "isha" && e.date.day === 28)!;

  it.each<[string, number, PrayerEvent, PrayerEvent, string]>([
    ["at the Maghrib instant", todays.maghrib, "maghrib", "isha", "maghrib"],
    ["a millisecond before Maghrib", todays.maghrib - 1, "asr", "maghrib", "asr"],
    ["after midnight, before Fajr", Date.parse("2025-02-28T22:30:00Z"), "isha", "fajr", "isha"],
    ["between sunrise and Dhuhr", todays.sunrise + 60_000, "sunrise", "dhuhr", "dhuhr"],
  ])("%s", (_name, now, current, next, theme) => {
    const status = prayerStatus(now, timeline);
    expect([status.current.event, status.next.event, status.theme]).toEqual([current, next, theme]);
  });

  it("takes yesterday's Isha as current before today's Fajr", () => {
    const status = prayerStatus(todays.fajr - 1, timeline);
    expect(status.current).toBe(yesterdayIsha);
    expect(sameCivilDate(status.next.date, today)).toBe(true);
  });

  it.each([
    ["before the first entry", timeline[0].time - 1],
    ["at the last entry", timeline[timeline.length - 1].time],
    ["for no time at all", Number.NaN],
  ])("fails %s", (_name, now) => {
    expect(() => prayerStatus(now, timeline)).toThrow(OUTSIDE_TIMELINE_ERROR);
    expect(() => prayerStatus(now, [])).toThrow(OUTSIDE_TIMELINE_ERROR);
  });

  it.each([STOCKHOLM, SYDNEY, LOS_ANGELES, JAKARTA, MAKKAH])(
    "$name: defined over every instant of every day of 2025, with each day's events in order",
    (place) => {
      const ctx = context(place);
      for (const day of daysOf(2025)) {
        const timeline = buildTimeline(day, ctx);
        // Monotone: sorting by time left the days and their events in their natural order.
        const rank = (e: TimelineEntry) =>
          (sameCivilDate(e.date, day) ? 1 : sameCivilDate(e.date, addCivilDays(day, 1)) ? 2 : 0) *
            6 +
          PRAYER_EVENTS.indexOf(e.event);
        const outOfOrder = timeline.filter(
          (e, i) => i > 0 && !(timeline[i - 1].time < e.time && rank(timeline[i - 1]) < rank(e)),
        );
        expect(outOfOrder).toEqual([]);
        const start = startOfDay(day, place.zone);
        const end = startOfDay(addCivilDays(day, 1), place.zone) - 1;
        // every 7 minutes, plus the day's two ends and each event's own instant
        const samples = [
          start,
          end,
          ...timeline.map((e) => e.time).filter((t) => t >= start && t <= end),
        ];
        for (let t = start; t <= end; t += 7 * 60_000) samples.push(t);
        const wrong = samples.filter((now) => {
          const { current, next } = prayerStatus(now, timeline);
          return !(current.time <= now && now < next.time);
        });
        expect(wrong).toEqual([]);
      }
    },
  );
});
