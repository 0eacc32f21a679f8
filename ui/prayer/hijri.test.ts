import { describe, expect, it } from "vitest";
import {
  GREGORIAN_RANGE,
  HIJRI_RANGE,
  MONTH_STARTS,
  gregorianToHijri,
  hijriDaysInMonth,
  hijriToGregorian,
  isRamadan,
  toHijri,
  type HijriDate,
} from "./hijri";
import { addCivilDays, sameCivilDate, type CivilDate } from "./time";

const civil = (text: string): CivilDate => {
  const [year, month, day] = text.split("-").map(Number);
  return { year, month, day };
};
const hijri = (year: number, month: number, day: number): HijriDate => ({ year, month, day });

function* monthsOfRange(): Generator<[number, number]> {
  for (let year = HIJRI_RANGE.from.year; year <= HIJRI_RANGE.to.year; year++) {
    for (let month = 1; month <= 12; month++) yield [year, month];
  }
}

describe("month-start table", () => {
  it("spans 1343-01 to the day after 1500-12 in ascending order", () => {
    expect(MONTH_STARTS).toHaveLength(1897);
    expect(MONTH_STARTS[0]).toBe(23999);
    expect(MONTH_STARTS[1896]).toBe(79990);
    for (let i = 1; i < MONTH_STARTS.length; i++) {
      expect(MONTH_STARTS[i]).toBeGreaterThan(MONTH_STARTS[i - 1]);
    }
  });

  it("gives 29 or 30 days except for the eight irregular early months", () => {
    const irregular = new Map([
      ["1343-9", 28],
      ["1345-5", 31],
      ["1345-8", 28],
      ["1348-11", 31],
      ["1348-12", 28],
      ["1349-10", 28],
      ["1349-11", 31],
      ["1364-8", 28],
    ]);
    for (const [year, month] of monthsOfRange()) {
      const length = hijriDaysInMonth(year, month);
      const expected = irregular.get(`${year}-${month}`);
      if (expected !== undefined) expect(length, `${year}-${month}`).toBe(expected);
      else expect([29, 30], `${year}-${month}`).toContain(length);
    }
  });
});

describe("conversion", () => {
  const cases: [string, HijriDate][] = [
    ["1924-08-01", hijri(1343, 1, 1)],
    ["2024-07-07", hijri(1446, 1, 1)],
    ["2025-02-28", hijri(1446, 8, 29)],
    ["2025-03-01", hijri(1446, 9, 1)],
    ["2025-03-29", hijri(1446, 9, 29)],
    ["2025-03-30", hijri(1446, 10, 1)],
    ["2026-02-18", hijri(1447, 9, 1)],
    ["2077-11-16", hijri(1500, 12, 30)],
  ];
  it.each(cases)("%s is %o both ways", (text, h) => {
    expect(gregorianToHijri(civil(text))).toEqual(h);
    expect(hijriToGregorian(h)).toEqual(civil(text));
  });

  it("walks the whole range day by day, one Hijri day per Gregorian day, and round-trips", () => {
    let g: CivilDate = { ...GREGORIAN_RANGE.from };
    let previous = gregorianToHijri(g);
    expect(previous).toEqual(HIJRI_RANGE.from);
    let days = 1;
    while (!sameCivilDate(g, GREGORIAN_RANGE.to)) {
      g = addCivilDays(g, 1);
      days++;
      const h = gregorianToHijri(g);
      const nextMonth =
        previous.month === 12
          ? hijri(previous.year + 1, 1, 1)
          : hijri(previous.year, previous.month + 1, 1);
      const expected =
        previous.day < hijriDaysInMonth(previous.year, previous.month)
          ? hijri(previous.year, previous.month, previous.day + 1)
          : nextMonth;
      if (h.year !== expected.year || h.month !== expected.month || h.day !== expected.day) {
        expect(h, `after ${JSON.stringify(g)}`).toEqual(expected);
      }
      const back = hijriToGregorian(h);
      if (!sameCivilDate(back, g)) expect(back).toEqual(g);
      previous = h;
    }
    expect(previous).toEqual(HIJRI_RANGE.to);
    expect(days).toBe(MONTH_STARTS[1896] - MONTH_STARTS[0]);
  });

  it("maps every month start back to itself", () => {
    for (const [year, month] of monthsOfRange()) {
      const start = hijri(year, month, 1);
      expect(gregorianToHijri(hijriToGregorian(start))).toEqual(start);
    }
  });

  it.each([
    ["1924-07-31", "date out of range"],
    ["2077-11-17", "date out of range"],
    ["0999-01-01", "date out of range"],
    ["12025-01-01", "date out of range"],
    ["2025-02-29", "invalid date"],
    ["2025-13-01", "invalid date"],
    ["2025-04-31", "invalid date"],
  ])("rejects Gregorian %s with %s", (text, message) => {
    expect(() => gregorianToHijri(civil(text))).toThrow(message);
  });

  it.each([
    [hijri(1342, 12, 29), "date out of range"],
    [hijri(1501, 1, 1), "date out of range"],
    [hijri(1446, 13, 1), "month must be in 1..12"],
    [hijri(1446, 0, 1), "month must be in 1..12"],
    [hijri(1446, 9, 30), "day must be in 1..29"],
    [hijri(1446, 10, 0), "day must be in 1..30"],
    [hijri(1345, 5, 32), "day must be in 1..31"],
    [hijri(1446, 9, 1.5), "day must be in 1..29"],
  ])("rejects Hijri %o with %s", (h, message) => {
    expect(() => hijriToGregorian(h)).toThrow(message);
  });

  it("accepts the last day of a 31-day month", () => {
    expect(gregorianToHijri(hijriToGregorian(hijri(1345, 5, 31)))).toEqual(hijri(1345, 5, 31));
  });
});

describe("toHijri and isRamadan", () => {
  it.each([
    ["2025-03-01", 0, hijri(1446, 9, 1)],
    ["2025-03-01", -1, hijri(1446, 8, 29)],
    ["2025-02-28", 1, hijri(1446, 9, 1)],
    ["2025-02-27", 2, hijri(1446, 9, 1)],
    ["1924-07-31", 1, hijri(1343, 1, 1)],
    ["1924-07-31", 0, null],
    ["2077-11-17", 0, null],
    ["2077-11-16", 1, null],
    ["2025-02-30", 0, null],
  ])("toHijri(%s, %i) is %o", (text, adjustment, expected) => {
    expect(toHijri(civil(text), adjustment)).toEqual(expected);
  });

  it("switches exactly at 1 Ramadan and 1 Shawwal for every year and adjustment", () => {
    for (let year = HIJRI_RANGE.from.year; year <= HIJRI_RANGE.to.year; year++) {
      const first = hijriToGregorian(hijri(year, 9, 1));
      const last = hijriToGregorian(hijri(year, 9, hijriDaysInMonth(year, 9)));
      for (const adjustment of [-2, -1, 0, 1, 2]) {
        const shown = (d: CivilDate) => addCivilDays(d, -adjustment);
        const flags = [
          isRamadan(addCivilDays(shown(first), -1), adjustment),
          isRamadan(shown(first), adjustment),
          isRamadan(shown(last), adjustment),
          isRamadan(addCivilDays(shown(last), 1), adjustment),
        ];
        if (flags.join() !== "false,true,true,false") {
          expect(flags, `${year} with ${adjustment}`).toEqual([false, true, true, false]);
        }
      }
    }
  });

  it("is false outside the table", () => {
    expect(isRamadan(civil("1900-01-01"))).toBe(false);
    expect(isRamadan(civil("2100-01-01"))).toBe(false);
  });
});
