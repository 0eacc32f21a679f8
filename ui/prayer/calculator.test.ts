import { describe, expect, it } from "vitest";
import {
  CalculationParameters,
  DailyPrayerTimes,
  MethodPresets,
  recommendedRule,
  shadowLength,
  type HighLatitudeRule,
  type Madhab,
  type PolarCircleResolution,
} from "./calculator";
import {
  seasonAdjustedEveningTwilight,
  seasonAdjustedMorningTwilight,
  SolarTime,
  type Coordinates,
} from "./solar";
import { addCivilDays, dayOfYear, hourValueOnDate, shiftSeconds, type CivilDate } from "./time";

const date = (year: number, month: number, day: number): CivilDate => ({ year, month, day });

/** A preset with unrounded results, so a test sees the times before the minute rounding. */
function unrounded(make: () => CalculationParameters): CalculationParameters {
  const p = make();
  p.rounding = "none";
  return p;
}

const midnightUtc = (d: CivilDate) => Date.UTC(d.year, d.month - 1, d.day);

describe("parameters", () => {
  it.each<[HighLatitudeRule, number, number]>([
    ["middleofthenight", 1 / 2, 1 / 2],
    ["seventhofthenight", 1 / 7, 1 / 7],
    ["twilightangle", 18 / 60, 17 / 60],
  ])("nightPortions under %s", (rule, fajr, isha) => {
    const p = MethodPresets.MuslimWorldLeague();
    p.highLatitudeRule = rule;
    expect(p.nightPortions()).toEqual({ fajr, isha });
  });

  it("names an unknown rule and an unknown madhab in its failure", () => {
    const p = new CalculationParameters();
    p.highLatitudeRule = "auto" as HighLatitudeRule;
    expect(() => p.nightPortions()).toThrow(
      "Invalid high latitude rule found when attempting to compute night portions: auto",
    );
    expect(() => shadowLength("maliki" as Madhab)).toThrow("Invalid Madhab");
    expect([shadowLength("shafi"), shadowLength("hanafi")]).toEqual([1, 2]);
  });

  it.each<[number, HighLatitudeRule]>([
    [48, "middleofthenight"],
    [48.0001, "seventhofthenight"],
    [-60, "middleofthenight"],
    [0, "middleofthenight"],
  ])("recommendedRule at latitude %d is %s", (latitude, rule) => {
    expect(recommendedRule({ latitude, longitude: 0 })).toBe(rule);
  });

  it("makes an absent method Other and gives a fresh record on every preset call", () => {
    expect(new CalculationParameters().method).toBe("Other");
    const first = MethodPresets.Dubai();
    first.methodAdjustments.dhuhr = 99;
    first.adjustments.fajr = 99;
    const second = MethodPresets.Dubai();
    expect(second.methodAdjustments.dhuhr).toBe(3);
    expect(second.adjustments.fajr).toBe(0);
  });
});

describe("DailyPrayerTimes rules", () => {
  const singapore: Coordinates = { latitude: 1.3521, longitude: 103.8198 };

  it("rounds every Singapore time up to the next whole minute", () => {
    for (let d = date(2025, 1, 1); d.year === 2025; d = addCivilDays(d, 17)) {
      const rounded = new DailyPrayerTimes(singapore, d, MethodPresets.Singapore());
      const raw = new DailyPrayerTimes(singapore, d, unrounded(MethodPresets.Singapore));
      for (const event of ["fajr", "sunrise", "dhuhr", "asr", "maghrib", "isha"] as const) {
        const gain = rounded[event] - raw[event];
        expect(rounded[event] % 60_000).toBe(0);
        expect(gain > 0 && gain <= 60_000).toBe(true);
      }
    }
  });

  it("puts Tehran's Maghrib at 4.5° below the horizon, after sunset and before Isha", () => {
    const tehran = { latitude: 35.6892, longitude: 51.389 };
    for (const d of [date(2025, 3, 21), date(2025, 6, 21), date(2025, 12, 21)]) {
      const t = new DailyPrayerTimes(tehran, d, unrounded(MethodPresets.Tehran));
      const depression = hourValueOnDate(new SolarTime(d, tehran).hourAngle(-4.5, true), d);
      expect(t.maghrib).toBe(depression);
      expect(t.sunset < t.maghrib && t.maghrib < t.isha).toBe(true);
    }
  });

  describe("moonsighting committee", () => {
    const days = [
      date(2025, 1, 15),
      date(2025, 3, 20),
      date(2025, 6, 21),
      date(2025, 9, 22),
      date(2025, 12, 21),
    ];

    function parts(latitude: number, d: CivilDate) {
      const place = { latitude, longitude: -2 };
      const t = new DailyPrayerTimes(place, d, unrounded(MethodPresets.MoonsightingCommittee));
      const next = new DailyPrayerTimes(
        place,
        addCivilDays(d, 1),
        unrounded(MethodPresets.MoonsightingCommittee),
      );
      const s = new SolarTime(d, place);
      const night = (next.sunrise - t.sunset) / 1000;
      return {
        t,
        night,
        seasonalFajr: seasonAdjustedMorningTwilight(latitude, dayOfYear(d), d.year, t.sunrise),
        seasonalIsha: seasonAdjustedEveningTwilight(
          latitude,
          dayOfYear(d),
          d.year,
          t.sunset,
          "general",
        ),
        angleFajr: hourValueOnDate(s.hourAngle(-18, false), d),
        angleIsha: hourValueOnDate(s.hourAngle(-18, true), d),
      };
    }
    const later = (a: number, b: number) => (Number.isNaN(a) || b > a ? b : a);
    const earlier = (a: number, b: number) => (Number.isNaN(a) || b < a ? b : a);

    it.each(days)(
      "at latitude 55 takes a seventh of the night, bounded by the season, on %o",
      (d) => {
        const { t, night, seasonalFajr, seasonalIsha } = parts(55, d);
        expect(t.fajr).toBe(later(shiftSeconds(t.sunrise, -night / 7), seasonalFajr));
        expect(t.isha).toBe(earlier(shiftSeconds(t.sunset, night / 7), seasonalIsha));
      },
    );

    it.each(days)("at latitude 54.9 takes the 18° times, bounded by the season, on %o", (d) => {
      const { t, seasonalFajr, seasonalIsha, angleFajr, angleIsha } = parts(54.9, d);
      expect(t.fajr).toBe(later(angleFajr, seasonalFajr));
      expect(t.isha).toBe(earlier(angleIsha, seasonalIsha));
    });
  });

  describe("polar circle", () => {
    const tromso: Coordinates = { latitude: 69.6492, longitude: 18.9553 };
    const withResolution = (resolution: PolarCircleResolution) => {
      const p = unrounded(MethodPresets.MuslimWorldLeague);
      p.polarCircleResolution = resolution;
      return p;
    };
    const seesSunriseAndSunset = (place: Coordinates, d: CivilDate) =>
      [d, addCivilDays(d, 1)].every((day) => {
        const s = new SolarTime(day, place);
        return !Number.isNaN(s.sunrise) && !Number.isNaN(s.sunset);
      });
    /** Event times as offsets from midnight UT of their own date, to compare across dates. */
    const dayOffsets = (t: DailyPrayerTimes) =>
      [t.fajr, t.sunrise, t.dhuhr, t.asr, t.sunset, t.isha].map((x) => x - midnightUtc(t.date));

    it.each([date(2025, 6, 21), date(2025, 12, 21)])(
      "leaves no sunrise or sunset unresolved on %o",
      (d) => {
        const t = new DailyPrayerTimes(tromso, d, withResolution("Unresolved"));
        expect([t.sunrise, t.sunset, t.maghrib]).toEqual([NaN, NaN, NaN]);
      },
    );

    it.each([date(2025, 6, 21), date(2025, 12, 21)])(
      "borrows the times of the nearest usable day on %o",
      (d) => {
        let offset = 0;
        let nearest = d;
        for (let k = 1; offset === 0; k++) {
          for (const candidate of [k, -k]) {
            if (offset === 0 && seesSunriseAndSunset(tromso, addCivilDays(d, candidate))) {
              offset = candidate;
              nearest = addCivilDays(d, candidate);
            }
          }
        }
        const resolved = new DailyPrayerTimes(tromso, d, withResolution("AqrabYaum"));
        const there = new DailyPrayerTimes(tromso, nearest, withResolution("Unresolved"));
        expect(Math.abs(offset)).toBeGreaterThan(10);
        expect(resolved.sunrise).not.toBeNaN();
        expect(dayOffsets(resolved)).toEqual(dayOffsets(there));
      },
    );

    it.each<PolarCircleResolution>(["AqrabYaum", "AqrabBalad"])(
      "%s ends with no times for a place without coordinates",
      (resolution) => {
        const nowhere = { latitude: Number.NaN, longitude: Number.NaN };
        const t = new DailyPrayerTimes(nowhere, date(2025, 6, 21), withResolution(resolution));
        expect([t.fajr, t.sunrise, t.dhuhr, t.asr, t.maghrib, t.isha].every(Number.isNaN)).toBe(
          true,
        );
      },
    );

    it.each([date(2025, 6, 21), date(2025, 12, 21)])(
      "borrows the times of the nearest usable latitude on %o",
      (d) => {
        let latitude = tromso.latitude - 0.5;
        while (!seesSunriseAndSunset({ ...tromso, latitude }, d)) latitude -= 0.5;
        const resolved = new DailyPrayerTimes(tromso, d, withResolution("AqrabBalad"));
        const there = new DailyPrayerTimes(
          { ...tromso, latitude },
          d,
          withResolution("Unresolved"),
        );
        expect(latitude).toBeLessThan(68);
        expect(resolved.sunrise).not.toBeNaN();
        expect(dayOffsets(resolved)).toEqual(dayOffsets(there));
      },
    );
  });
});

describe("which high-latitude rule a day used", () => {
  const oslo: Coordinates = { latitude: 59.9139, longitude: 10.7522 };

  /** Every day of 2025 with the rule's note beside the twilight-angle times it replaced. */
  function year(make: () => CalculationParameters, rule: HighLatitudeRule) {
    const rows = [];
    for (let d = date(2025, 1, 1); d.year === 2025; d = addCivilDays(d, 1)) {
      const p = unrounded(make);
      p.highLatitudeRule = rule;
      const t = new DailyPrayerTimes(oslo, d, p);
      const s = new SolarTime(d, oslo);
      const angleFajr = hourValueOnDate(s.hourAngle(-p.fajrAngle, false), d);
      const angleIsha = hourValueOnDate(s.hourAngle(-p.ishaAngle, true), d);
      rows.push({ d, t, angleFajr, angleIsha });
    }
    return rows;
  }

  const expectedDays: Record<HighLatitudeRule, number> = {
    middleofthenight: 122,
    seventhofthenight: 365,
    twilightangle: 144,
  };

  it.each<HighLatitudeRule>(["middleofthenight", "seventhofthenight", "twilightangle"])(
    "notes Fajr and Isha at Oslo exactly on the days %s moved them from 18° and 17°",
    (rule) => {
      let noted = 0;
      for (const { t, angleFajr, angleIsha } of year(MethodPresets.MuslimWorldLeague, rule)) {
        // An angle never reached is NaN, which equals nothing: moved too.
        const fajrMoved = t.fajr !== angleFajr;
        const ishaMoved = t.isha !== angleIsha;
        expect(t.highLatitude?.fajr ?? false).toBe(fajrMoved);
        expect(t.highLatitude?.isha ?? false).toBe(ishaMoved);
        if (t.highLatitude) {
          noted++;
          expect(t.highLatitude.rule).toBe(rule);
          expect(t.highLatitude.twilightUnreached).toBe(
            Number.isNaN(angleFajr) || Number.isNaN(angleIsha),
          );
        }
      }
      // 18° is out of reach at Oslo from late April to mid-August whatever the rule; a seventh
      // of the long winter night still comes after the 18° dawn, so that rule moves every day.
      expect(noted).toBe(expectedDays[rule]);
    },
  );

  it("leaves an interval Isha alone and notes nothing on a winter day", () => {
    const rows = year(MethodPresets.UmmAlQura, "middleofthenight");
    expect(rows.every((r) => r.t.highLatitude?.isha !== true)).toBe(true);
    expect(rows.some((r) => r.t.highLatitude?.fajr)).toBe(true);
    expect(rows[0].t.highLatitude).toBeNull();
  });

  it("counts the Moonsighting season curve only where the sun does not reach 18°", () => {
    for (const { t, angleFajr, angleIsha } of year(
      MethodPresets.MoonsightingCommittee,
      "middleofthenight",
    )) {
      // Above 55° that method takes a seventh of the night on every day.
      expect(t.highLatitude).toEqual({
        rule: "seventhofthenight",
        fajr: true,
        isha: true,
        twilightUnreached: Number.isNaN(angleFajr) || Number.isNaN(angleIsha),
      });
    }
    const cairo = { latitude: 30.0444, longitude: 31.2357 };
    const summer = new DailyPrayerTimes(
      cairo,
      date(2025, 6, 21),
      unrounded(MethodPresets.MoonsightingCommittee),
    );
    expect(summer.highLatitude).toBeNull();
  });
});
