import { describe, expect, it } from "vitest";
import { floorMod, wrap180, wrap360 } from "./angles";
import {
  addCivilDays,
  civilWeekday,
  dayOfYear,
  isLeapYear,
  NONE,
  roundToMinute,
  sameCivilDate,
  shiftDays,
  shiftMinutes,
  shiftSeconds,
  TimeParts,
  zonedCivilDate,
  zonedParts,
  type Rounding,
} from "./time";

const at = (iso: string) => Date.parse(iso);

describe("instants", () => {
  it.each<[string, Rounding, string]>([
    ["2025-03-01T05:12:29.000Z", "nearest", "2025-03-01T05:12:00.000Z"],
    ["2025-03-01T05:12:30.000Z", "nearest", "2025-03-01T05:13:00.000Z"],
    ["2025-03-01T05:12:00.000Z", "up", "2025-03-01T05:13:00.000Z"],
    ["2025-03-01T05:12:01.000Z", "up", "2025-03-01T05:13:00.000Z"],
    ["2025-03-01T05:12:59.000Z", "none", "2025-03-01T05:12:59.000Z"],
    ["2025-12-31T23:59:45.000Z", "nearest", "2026-01-01T00:00:00.000Z"],
    // the millisecond part is neither read nor cleared
    ["2025-03-01T05:12:29.999Z", "nearest", "2025-03-01T05:12:00.999Z"],
    ["1969-12-31T23:59:31.000Z", "nearest", "1970-01-01T00:00:00.000Z"],
  ])("roundToMinute(%s, %s) = %s", (input, rounding, expected) => {
    expect(roundToMinute(at(input), rounding)).toBe(at(expected));
  });

  it("propagates none through every shift and fails every comparison", () => {
    for (const result of [
      shiftSeconds(NONE, 5),
      shiftMinutes(NONE, -3),
      shiftDays(NONE, 1),
      roundToMinute(NONE),
      roundToMinute(NONE, "up"),
      new TimeParts(Number.NaN).utcDate(2025, 0, 1),
    ]) {
      expect(result).toBeNaN();
      expect(result < 0 || result >= 0 || result === result).toBe(false);
    }
  });

  it("truncates fractional shifts to a whole millisecond", () => {
    const t = at("2025-06-21T12:00:00.000Z");
    expect(shiftSeconds(t, 1.2345)).toBe(t + 1234);
    expect(shiftSeconds(t, -1.2345)).toBe(t - 1235);
    expect(shiftDays(t + 999, 2)).toBe(t + 2 * 86_400_000);
  });
});

describe("angles", () => {
  it.each([
    [wrap180(540), -180],
    [wrap180(-540), -180],
    [wrap180(180), 180],
    [wrap180(-180), -180],
    [wrap180(190), -170],
    [wrap180(-190), 170],
    [wrap360(-30), 330],
    [wrap360(720), 0],
    [floorMod(-0.25, 1), 0.75],
    [floorMod(7, -3), -2],
  ])("%d is %d", (actual, expected) => {
    expect(actual).toBe(expected);
  });
});

describe("calendar", () => {
  it.each([
    [2024, true],
    [2025, false],
    [1900, false],
    [2000, true],
  ])("isLeapYear(%d) = %s", (year, leap) => {
    expect(isLeapYear(year)).toBe(leap);
  });

  it.each([
    [{ year: 2025, month: 1, day: 1 }, 1],
    [{ year: 2025, month: 3, day: 1 }, 60],
    [{ year: 2024, month: 3, day: 1 }, 61],
    [{ year: 2024, month: 12, day: 31 }, 366],
  ])("dayOfYear(%o) = %d", (date, expected) => {
    expect(dayOfYear(date)).toBe(expected);
  });

  it.each([
    [{ year: 2025, month: 2, day: 28 }, 1, { year: 2025, month: 3, day: 1 }],
    [{ year: 2024, month: 2, day: 28 }, 1, { year: 2024, month: 2, day: 29 }],
    [{ year: 2025, month: 1, day: 1 }, -1, { year: 2024, month: 12, day: 31 }],
    [{ year: 2000, month: 3, day: 1 }, -1, { year: 2000, month: 2, day: 29 }],
    [{ year: 1900, month: 3, day: 1 }, -1, { year: 1900, month: 2, day: 28 }],
    [{ year: 2025, month: 6, day: 15 }, 400, { year: 2026, month: 7, day: 20 }],
  ])("addCivilDays(%o, %d) = %o", (date, n, expected) => {
    expect(addCivilDays(date, n)).toEqual(expected);
  });

  it("agrees with the platform calendar on every day and weekday from 1899 to 2101", () => {
    // mismatches are gathered and checked once: 74,000 days of expect() calls are slow on a busy machine
    const mismatches: string[] = [];
    let date = { year: 1899, month: 1, day: 1 };
    for (let t = Date.UTC(1899, 0, 1); t <= Date.UTC(2101, 0, 1); t += 86_400_000) {
      const d = new Date(t);
      const expected = {
        year: d.getUTCFullYear(),
        month: d.getUTCMonth() + 1,
        day: d.getUTCDate(),
      };
      if (!sameCivilDate(date, expected) || civilWeekday(date) !== d.getUTCDay())
        mismatches.push(
          `${d.toISOString().slice(0, 10)}: ${JSON.stringify(date)} weekday ${civilWeekday(date)}`,
        );
      date = addCivilDays(date, 1);
    }
    expect(mismatches).toEqual([]);
  });

  it("sameCivilDate compares every field", () => {
    const d = { year: 2025, month: 3, day: 1 };
    expect(sameCivilDate(d, { ...d })).toBe(true);
    expect(sameCivilDate(d, { ...d, year: 2024 })).toBe(false);
    expect(sameCivilDate(d, { ...d, month: 4 })).toBe(false);
    expect(sameCivilDate(d, { ...d, day: 2 })).toBe(false);
  });
});

describe("TimeParts", () => {
  it.each([
    [-0.5, "2025-01-09T23:30:00.000Z"],
    [24.25, "2025-01-11T00:15:00.000Z"],
    [12.75, "2025-01-10T12:45:00.000Z"],
    [0, "2025-01-10T00:00:00.000Z"],
  ])("TimeParts(%d) on 2025-01-10 is %s", (hours, expected) => {
    expect(new TimeParts(hours).utcDate(2025, 0, 10)).toBe(at(expected));
  });

  it("lets the month index overflow like the day", () => {
    expect(new TimeParts(1).utcDate(2025, 12, 1)).toBe(at("2026-01-01T01:00:00.000Z"));
    expect(new TimeParts(1).utcDate(2025, 1, 29)).toBe(at("2025-03-01T01:00:00.000Z"));
  });
});

describe("zonedParts", () => {
  it.each([
    // 23-hour and 25-hour days around daylight-saving changes
    ["2025-03-30T00:59:59Z", "Europe/London", [2025, 3, 30, 0, 59, 59, 0]],
    ["2025-03-30T01:00:00Z", "Europe/London", [2025, 3, 30, 2, 0, 0, 0]],
    ["2025-11-02T08:59:00Z", "America/Los_Angeles", [2025, 11, 2, 1, 59, 0, 0]],
    ["2025-11-02T09:00:00Z", "America/Los_Angeles", [2025, 11, 2, 1, 0, 0, 0]],
    ["2025-02-28T21:00:00Z", "Asia/Riyadh", [2025, 3, 1, 0, 0, 0, 6]],
    ["2025-01-01T12:30:00Z", "Australia/Sydney", [2025, 1, 1, 23, 30, 0, 3]],
    ["2025-01-01T00:00:00Z", "UTC", [2025, 1, 1, 0, 0, 0, 3]],
  ])("%s in %s", (iso, zone, [year, month, day, hour, minute, second, weekday]) => {
    expect(zonedParts(at(iso), zone)).toEqual({ year, month, day, hour, minute, second, weekday });
  });

  it("answers an unknown or empty zone with the local wall clock, every time", () => {
    const t = at("2025-07-04T15:16:17Z");
    const local = new Date(t);
    const expected = {
      year: local.getFullYear(),
      month: local.getMonth() + 1,
      day: local.getDate(),
      hour: local.getHours(),
      minute: local.getMinutes(),
      second: local.getSeconds(),
      weekday: local.getDay(),
    };
    for (const zone of ["Mars/Olympus_Mons", "Mars/Olympus_Mons", "", undefined]) {
      expect(zonedParts(t, zone)).toEqual(expected);
    }
  });

  it("zonedCivilDate takes the zone's date", () => {
    const t = at("2025-02-28T22:00:00Z");
    expect(zonedCivilDate(t, "Asia/Riyadh")).toEqual({ year: 2025, month: 3, day: 1 });
    expect(zonedCivilDate(t, "America/New_York")).toEqual({ year: 2025, month: 2, day: 28 });
  });
});
