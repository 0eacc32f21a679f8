// The day's times keep their order for any place below 60° and any date, under every method,
// madhab and high-latitude rule; and the Hijri table converts both ways without loss.
import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { computeDayTimes, PRAYER_EVENTS, type CalcSettings } from "./day_times";
import { GREGORIAN_RANGE, gregorianToHijri, HIJRI_RANGE, hijriToGregorian, toHijri } from "./hijri";
import { METHOD_ORDER } from "./methods";
import { addCivilDays, civilFromEpochDay, epochDay, type CivilDate } from "./time";

const civilDate = (from: CivilDate, to: CivilDate) =>
  fc
    .integer({
      min: epochDay(from.year, from.month, from.day),
      max: epochDay(to.year, to.month, to.day),
    })
    .map(civilFromEpochDay);

const calcSettings: fc.Arbitrary<CalcSettings> = fc.record({
  method: fc.constantFrom("auto", ...METHOD_ORDER),
  madhab: fc.constantFrom("shafi", "hanafi"),
  highLatitudeRule: fc.constantFrom(
    "auto",
    "middleofthenight",
    "seventhofthenight",
    "twilightangle",
  ),
  adjustments: fc.constant({ fajr: 0, sunrise: 0, dhuhr: 0, asr: 0, maghrib: 0, isha: 0 }),
  ramadanIshaExtension: fc.boolean(),
});

describe("computeDayTimes", () => {
  it("gives fajr ≤ sunrise ≤ dhuhr ≤ asr ≤ maghrib ≤ isha wherever all exist", () => {
    const below60 = { min: -59.99, max: 59.99, noNaN: true };
    fc.assert(
      fc.property(
        fc.double(below60),
        fc.double({ min: -180, max: 180, noNaN: true }),
        civilDate({ year: 1950, month: 1, day: 1 }, { year: 2100, month: 12, day: 31 }),
        calcSettings,
        fc.constantFrom(null, "SA", "EG", "GB", "US", "ID", "MA"),
        (latitude, longitude, date, settings, countryCode) => {
          const times = computeDayTimes(date, {
            coordinates: { latitude, longitude },
            settings,
            countryCode,
          });
          const instants = PRAYER_EVENTS.map((event) => times[event]);
          if (instants.some(Number.isNaN)) return;
          for (let i = 1; i < instants.length; i++)
            expect(
              instants[i],
              `${PRAYER_EVENTS[i]} after ${PRAYER_EVENTS[i - 1]}`,
            ).toBeGreaterThanOrEqual(instants[i - 1]);
        },
      ),
      { numRuns: 2000 },
    );
  }, 60_000);
});

describe("the Umm al-Qura conversion", () => {
  it("takes any date of its range to the Hijri calendar and back, and shifts by whole days", () => {
    fc.assert(
      fc.property(
        civilDate(GREGORIAN_RANGE.from, GREGORIAN_RANGE.to),
        fc.integer({ min: -2, max: 2 }),
        (date, shift) => {
          const hijri = gregorianToHijri(date);
          expect(hijriToGregorian(hijri)).toEqual(date);
          // the adjustment is a plain move of the Gregorian date, and null past the table's ends
          const moved = addCivilDays(date, shift);
          const inRange =
            epochDay(moved.year, moved.month, moved.day) >=
              epochDay(GREGORIAN_RANGE.from.year, GREGORIAN_RANGE.from.month, 1) &&
            epochDay(moved.year, moved.month, moved.day) <=
              epochDay(GREGORIAN_RANGE.to.year, GREGORIAN_RANGE.to.month, GREGORIAN_RANGE.to.day);
          expect(toHijri(date, shift)).toEqual(inRange ? gregorianToHijri(moved) : null);
        },
      ),
      { numRuns: 3000 },
    );
  });

  it("either refuses a Hijri date or gives the day that converts back to it", () => {
    fc.assert(
      fc.property(
        fc.integer({ min: HIJRI_RANGE.from.year - 2, max: HIJRI_RANGE.to.year + 2 }),
        fc.integer({ min: 0, max: 13 }),
        fc.integer({ min: 0, max: 32 }),
        (year, month, day) => {
          let date: CivilDate;
          try {
            date = hijriToGregorian({ year, month, day });
          } catch (error) {
            expect(error).toBeInstanceOf(RangeError);
            return;
          }
          expect(gregorianToHijri(date)).toEqual({ year, month, day });
        },
      ),
      { numRuns: 3000 },
    );
  });
});
