import { describe, expect, it } from "vitest";
import { buildTimeline, computeDayTimes } from "../../prayer/day_times";
import { DEFAULT_SETTINGS } from "./settings";
import { nightAfter, nightTimes } from "./night";

const CAIRO = { latitude: 30.0444, longitude: 31.2357 };
const context = { coordinates: CAIRO, settings: DEFAULT_SETTINGS.calc, countryCode: "EG" };

describe("night times", () => {
  it("halves and thirds the span from Maghrib to the next Fajr", () => {
    const maghrib = Date.UTC(2025, 2, 14, 16, 0);
    const fajr = Date.UTC(2025, 2, 15, 2, 30);
    expect(nightTimes(maghrib, fajr)).toEqual({
      midnight: Date.UTC(2025, 2, 14, 21, 15),
      lastThird: Date.UTC(2025, 2, 14, 23, 0),
    });
  });

  it("takes tonight's Maghrib and tomorrow's Fajr, not this morning's", () => {
    const today = { year: 2025, month: 3, day: 14 };
    const night = nightAfter(today, buildTimeline(today, context))!;
    const maghrib = computeDayTimes(today, context).maghrib;
    const fajr = computeDayTimes({ year: 2025, month: 3, day: 15 }, context).fajr;
    expect(night.midnight).toBe((maghrib + fajr) / 2);
    expect(night.lastThird).toBeGreaterThan(night.midnight);
    expect(night.lastThird).toBeLessThan(fajr);
  });

  it("has none when an end of the night does not exist", () => {
    expect(nightTimes(Date.UTC(2025, 5, 21, 20), NaN)).toBeNull();
    expect(nightTimes(NaN, Date.UTC(2025, 5, 22, 2))).toBeNull();
    expect(nightAfter({ year: 2025, month: 3, day: 14 }, [])).toBeNull();
  });
});
