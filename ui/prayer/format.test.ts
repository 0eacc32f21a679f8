import { describe, expect, it } from "vitest";
import {
  ARABIC_INDIC_DIGITS,
  formatClockTime,
  formatCountdown,
  formatDigits,
  formatGregorianDate,
  formatHijriDate,
  pad2,
  prayerLabel,
  type ClockStyle,
  type Numerals,
} from "./format";
import type { PrayerEvent } from "./events";

describe("digits", () => {
  it("are U+0660 to U+0669 in value order", () => {
    expect([...ARABIC_INDIC_DIGITS].map((c) => c.codePointAt(0))).toEqual(
      Array.from({ length: 10 }, (_, i) => 0x660 + i),
    );
  });

  it.each([
    [2025, "arab", "٢٠٢٥"],
    [1234567890, "arab", "١٢٣٤٥٦٧٨٩٠"],
    ["12:05", "arab", "١٢:٠٥"],
    [-1.5, "arab", "-١.٥"],
    ["قبلها 10 د", "arab", "قبلها ١٠ د"],
    [2025, "latn", "2025"],
    [2025, "deva", "2025"],
  ])("formatDigits(%o, %s) is %s", (value, numerals, expected) => {
    expect(formatDigits(value, numerals as Numerals)).toBe(expected);
  });

  it("defaults to Arabic-Indic", () => {
    expect(formatDigits(7)).toBe("٧");
  });

  it.each([
    [0, "00"],
    [7, "07"],
    [12, "12"],
    [123, "123"],
  ])("pad2(%i) is %s", (n, expected) => {
    expect(pad2(n)).toBe(expected);
  });
});

describe("prayerLabel", () => {
  it.each([
    ["dhuhr", 5, "الجمعة"],
    ["dhuhr", 4, "الظهر"],
    ["dhuhr", undefined, "الظهر"],
    ["asr", 5, "العصر"],
    ["fajr", 0, "الفجر"],
    ["sunrise", 5, "الشروق"],
    ["maghrib", 1, "المغرب"],
    ["isha", 6, "العشاء"],
  ])("(%s, %o) is %s", (event, weekday, expected) => {
    expect(prayerLabel(event as PrayerEvent, weekday)).toBe(expected);
  });
});

describe("formatClockTime", () => {
  // Riyadh is UTC+3 all year: the zone must be applied, not the machine's.
  const riyadh = (hour: number, minute: number) => Date.UTC(2025, 2, 1, hour - 3, minute, 41);
  it.each([
    [5, 7, "12h", "arab", "٥:٠٧ ص"],
    [17, 45, "12h", "arab", "٥:٤٥ م"],
    [0, 30, "12h", "arab", "١٢:٣٠ ص"],
    [12, 0, "12h", "arab", "١٢:٠٠ م"],
    [11, 59, "12h", "arab", "١١:٥٩ ص"],
    [17, 45, "24h", "arab", "١٧:٤٥"],
    [5, 7, "24h", "arab", "٠٥:٠٧"],
    [0, 30, "24h", "latn", "00:30"],
    [17, 45, "12h", "latn", "5:45 م"],
  ])("%i:%i in %s/%s is %s", (hour, minute, clock, numerals, expected) => {
    const options = {
      timeZone: "Asia/Riyadh",
      clock: clock as ClockStyle,
      numerals: numerals as Numerals,
    };
    expect(formatClockTime(riyadh(hour, minute), options)).toBe(expected);
  });

  it("defaults to the 12-hour clock with Arabic-Indic digits", () => {
    expect(formatClockTime(riyadh(17, 45), { timeZone: "Asia/Riyadh" })).toBe("٥:٤٥ م");
  });

  it("follows the zone's daylight-saving offset", () => {
    const options = { timeZone: "Europe/London", numerals: "latn" as const, clock: "24h" as const };
    expect(formatClockTime(Date.UTC(2025, 0, 15, 12, 0), options)).toBe("12:00");
    expect(formatClockTime(Date.UTC(2025, 6, 15, 12, 0), options)).toBe("13:00");
  });

  it("shows nothing for a time that does not exist", () => {
    expect(formatClockTime(Number.NaN, { timeZone: "Asia/Riyadh" })).toBe("");
  });
});

describe("formatCountdown", () => {
  it.each([
    [3_725_999, "arab", "٠١:٠٢:٠٥"],
    [-5_000, "arab", "٠٠:٠٠:٠٠"],
    [999, "latn", "00:00:00"],
    [86_399_000, "latn", "23:59:59"],
    [360_000_000, "latn", "100:00:00"],
    [Number.NaN, "latn", "00:00:00"],
  ])("%i ms in %s is %s", (ms, numerals, expected) => {
    expect(formatCountdown(ms, numerals as Numerals)).toBe(expected);
  });
});

describe("date lines", () => {
  it.each([
    ["arab", "السبت ١ مارس ٢٠٢٥"],
    ["latn", "السبت 1 مارس 2025"],
  ])("Gregorian in %s", (numerals, expected) => {
    expect(formatGregorianDate({ year: 2025, month: 3, day: 1 }, 6, numerals as Numerals)).toBe(
      expected,
    );
  });

  it.each([
    [{ year: 1446, month: 9, day: 1 }, "latn", "1 رمضان 1446 هـ"],
    [{ year: 1446, month: 9, day: 1 }, "arab", "١ رمضان ١٤٤٦ هـ"],
    [{ year: 1447, month: 12, day: 30 }, "arab", "٣٠ ذو الحجة ١٤٤٧ هـ"],
    [{ year: 1447, month: 1, day: 10 }, "latn", "10 محرم 1447 هـ"],
  ])("Hijri %o in %s is %s", (h, numerals, expected) => {
    expect(formatHijriDate(h, numerals as Numerals)).toBe(expected);
  });

  it("Gregorian covers the year's ends and the week's ends", () => {
    expect(formatGregorianDate({ year: 2024, month: 12, day: 31 }, 2, "latn")).toBe(
      "الثلاثاء 31 ديسمبر 2024",
    );
    expect(formatGregorianDate({ year: 2025, month: 1, day: 5 }, 0)).toBe("الأحد ٥ يناير ٢٠٢٥");
  });
});
