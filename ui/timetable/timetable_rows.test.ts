import { describe, expect, it } from "vitest";
import { DEFAULT_SETTINGS, type SavedLocation, type Settings } from "../app/models/settings";
import { computeDayTimes } from "../prayer/day_times";
import { formatClockTime } from "../prayer/format";
import { monthDates, monthHolding, monthInRange, shiftMonth, type MonthRef } from "./month";
import { buildTimetable, dayContext } from "./timetable_rows";
import { CAIRO } from "../app/testing/places";

const OSLO: SavedLocation = {
  cityId: "oslo",
  name: "أوسلو",
  latitude: 59.9139,
  longitude: 10.7522,
  country: "NO",
  timeZone: "Europe/Oslo",
};

const settings = (change: Partial<Settings> = {}): Settings => ({ ...DEFAULT_SETTINGS, ...change });
const iso = (d: { year: number; month: number; day: number }) =>
  `${d.year}-${String(d.month).padStart(2, "0")}-${String(d.day).padStart(2, "0")}`;

describe("month dates", () => {
  it.each<[string, MonthRef, number, number, string, string]>([
    [
      "leap February",
      { kind: "gregorian", year: 2024, month: 2 },
      0,
      29,
      "2024-02-01",
      "2024-02-29",
    ],
    ["December", { kind: "gregorian", year: 2025, month: 12 }, 0, 31, "2025-12-01", "2025-12-31"],
    ["Ramadan 1446", { kind: "hijri", year: 1446, month: 9 }, 0, 29, "2025-03-01", "2025-03-29"],
    [
      "Ramadan 1446, shown a day ahead",
      { kind: "hijri", year: 1446, month: 9 },
      1,
      29,
      "2025-02-28",
      "2025-03-28",
    ],
    [
      "Ramadan 1446, shown a day behind",
      { kind: "hijri", year: 1446, month: 9 },
      -1,
      29,
      "2025-03-02",
      "2025-03-30",
    ],
  ])("%s", (_, ref, adjustment, length, first, last) => {
    const dates = monthDates(ref, adjustment);
    expect(dates).toHaveLength(length);
    expect(iso(dates[0])).toBe(first);
    expect(iso(dates[dates.length - 1])).toBe(last);
  });

  it("steps across years and stops at the ends of the Hijri table", () => {
    expect(shiftMonth({ kind: "gregorian", year: 2025, month: 12 }, 1)).toEqual({
      kind: "gregorian",
      year: 2026,
      month: 1,
    });
    expect(shiftMonth({ kind: "hijri", year: 1447, month: 1 }, -1)).toEqual({
      kind: "hijri",
      year: 1446,
      month: 12,
    });
    expect(monthInRange({ kind: "hijri", year: 1500, month: 12 })).toBe(true);
    expect(monthInRange(shiftMonth({ kind: "hijri", year: 1500, month: 12 }, 1))).toBe(false);
    expect(monthInRange(shiftMonth({ kind: "hijri", year: 1343, month: 1 }, -1))).toBe(false);
  });

  it("finds the Hijri month holding a date with the adjustment", () => {
    // 28 February 2025 is 29 Sha'ban 1446; a day ahead it is 1 Ramadan
    const day = { year: 2025, month: 2, day: 28 };
    expect(monthHolding(day, "hijri", 0)).toEqual({ kind: "hijri", year: 1446, month: 8 });
    expect(monthHolding(day, "hijri", 1)).toEqual({ kind: "hijri", year: 1446, month: 9 });
  });
});

describe("timetable rows", () => {
  it("lines each row's dates and times up with its own day", () => {
    const s = settings({ clock: "24h", numerals: "latn" });
    const table = buildTimetable({ kind: "gregorian", year: 2025, month: 3 }, CAIRO, s, {
      year: 2025,
      month: 3,
      day: 14,
    });
    expect(table.rows).toHaveLength(31);
    expect(table.title).toBe("مارس 2025");
    expect(table.place).toBe("القاهرة");
    expect(table.method).toBe("الهيئة المصرية العامة للمساحة");
    for (const index of [0, 13, 30]) {
      const row = table.rows[index];
      const times = computeDayTimes(row.date, dayContext(CAIRO, s));
      expect(row.cells.map((c) => c.time)).toEqual(
        (["fajr", "sunrise", "dhuhr", "asr", "maghrib", "isha"] as const).map((e) =>
          formatClockTime(times[e], { timeZone: CAIRO.timeZone, clock: "24h", numerals: "latn" }),
        ),
      );
    }
    expect(table.rows[0].gregorian).toBe("1 مارس");
    expect(table.rows[0].hijri).toBe("1 رمضان");
    expect(table.rows.filter((r) => r.today).map((r) => r.date.day)).toEqual([14]);
    // Fridays of March 2025: 7, 14, 21, 28
    const fridays = table.rows.filter((r) => r.cells[2].label === "الجمعة");
    expect(fridays.map((r) => r.date.day)).toEqual([7, 14, 21, 28]);
    expect(fridays.every((r) => r.weekday === "الجمعة")).toBe(true);
    expect(table.rows[0].cells[2].label).toBe("الظهر");
    expect(table.notes).toEqual([]);
  });

  it("shows the user's digits and clock, and the madhab in the heading", () => {
    const s = settings({ calc: { ...DEFAULT_SETTINGS.calc, madhab: "hanafi" } });
    const table = buildTimetable({ kind: "hijri", year: 1446, month: 9 }, CAIRO, s, {
      year: 2000,
      month: 1,
      day: 1,
    });
    expect(table.title).toBe("رمضان ١٤٤٦ هـ");
    expect(table.madhab).toBe("العصر: الحنفي");
    expect(table.rows[0].hijri).toBe("١ رمضان");
    expect(table.rows[0].cells[0].time).toMatch(/^[٠-٩]{1,2}:[٠-٩]{2} ص$/);
    expect(table.rows[0].cells[4].time).toMatch(/ م$/);
    expect(table.rows.some((r) => r.today)).toBe(false);
  });

  it("notes the days a high-latitude rule set Fajr or Isha, one line per run of days", () => {
    const june = buildTimetable({ kind: "gregorian", year: 2025, month: 6 }, OSLO, settings(), {
      year: 2025,
      month: 6,
      day: 1,
    });
    expect(june.rows.every((r) => r.note !== "")).toBe(true);
    expect(june.rows[20].note).toMatch(/^الفجر والعشاء بقاعدة سُبع الليل$/);
    expect(june.notes.length).toBeGreaterThan(0);
    expect(june.notes.length).toBeLessThan(5);
  });

  it("leaves the Hijri date blank outside the calendar's table", () => {
    const table = buildTimetable({ kind: "gregorian", year: 2078, month: 1 }, CAIRO, settings(), {
      year: 2025,
      month: 1,
      day: 1,
    });
    expect(table.rows).toHaveLength(31);
    expect(table.rows.every((r) => r.hijri === "")).toBe(true);
    expect(table.rows[0].cells[0].time).not.toBe("");
  });
});
