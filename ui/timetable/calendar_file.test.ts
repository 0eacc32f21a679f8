// The calendar file read back by an independent iCalendar parser (Debian's python3-icalendar):
// how many events, what each says, and when, against the day's own calculation.
import { execFileSync } from "node:child_process";
import { describe, expect, it } from "vitest";
import { DEFAULT_SETTINGS, type SavedLocation, type Settings } from "../app/models/settings";
import { computeDayTimes, FIVE_PRAYERS } from "../prayer/day_times";
import { monthDates } from "./month";
import { escapeText, foldLine, prayerCalendar, twelveMonthsFrom } from "./calendar_file";
import { dayContext } from "./timetable_rows";

const LONDON: SavedLocation = {
  cityId: "london",
  name: "لندن، المملكة المتحدة",
  latitude: 51.5074,
  longitude: -0.1278,
  country: "GB",
  timeZone: "Europe/London",
};

// Each event as the parser sees it; a time with a TZID is read through the file's own VTIMEZONE.
const READER = String.raw`
import json, sys
from datetime import timezone
from icalendar import Calendar
cal = Calendar.from_ical(sys.stdin.buffer.read().decode("utf-8"))
zones = {z["TZID"]: z.to_tz() for z in cal.walk("VTIMEZONE")}
events = []
for ev in cal.walk("VEVENT"):
    start = ev["DTSTART"]
    tzid = start.params.get("TZID")
    at = start.dt
    if tzid:
        at = zones[tzid].localize(at.replace(tzinfo=None))
    events.append({
        "uid": str(ev["UID"]),
        "start": int(at.astimezone(timezone.utc).timestamp() * 1000),
        "tzid": tzid,
        "summary": str(ev["SUMMARY"]),
        "location": str(ev["LOCATION"]),
        "minutes": int(ev.decoded("DURATION").total_seconds() // 60),
    })
print(json.dumps({"name": str(cal.get("X-WR-CALNAME")), "events": events}))
`;

interface Parsed {
  name: string;
  events: {
    uid: string;
    start: number;
    tzid: string | null;
    summary: string;
    location: string;
    minutes: number;
  }[];
}

const parse = (text: string): Parsed =>
  JSON.parse(execFileSync("/usr/bin/python3", ["-c", READER], { input: text, encoding: "utf8" }));

const toSecond = (t: number) => Math.floor(t / 1000) * 1000;
const settings: Settings = { ...DEFAULT_SETTINGS, location: LONDON };
const STAMP = Date.UTC(2025, 0, 1, 12);

describe("calendar file", () => {
  it.each(["utc", "zone"] as const)(
    "a year from 10 March 2025 in London (%s times), read back by a parser",
    (times) => {
      const dates = twelveMonthsFrom({ year: 2025, month: 3, day: 10 });
      expect(dates).toHaveLength(365);
      const text = prayerCalendar({ dates, place: LONDON, settings, times, stamp: STAMP });
      expect(text.split("\r\n").every((line) => new TextEncoder().encode(line).length <= 75)).toBe(
        true,
      );
      const { name, events } = parse(text);
      expect(name).toBe("مواقيت الصلاة - لندن، المملكة المتحدة");
      expect(events).toHaveLength(365 * 5);
      expect(new Set(events.map((e) => e.uid)).size).toBe(events.length);
      expect(events.every((e) => e.tzid === (times === "zone" ? "Europe/London" : null))).toBe(
        true,
      );
      // both sides of the clock changes of 30 March and 26 October, and a Friday (14 March)
      const context = dayContext(LONDON, settings);
      for (const day of [4, 19, 20, 229, 230, 364]) {
        const date = dates[day];
        const expected = computeDayTimes(date, context);
        const ofDay = events.slice(day * 5, day * 5 + 5);
        // a calendar's times are whole seconds
        expect(ofDay.map((e) => e.start)).toEqual(FIVE_PRAYERS.map((p) => toSecond(expected[p])));
      }
      const friday = events.slice(4 * 5, 4 * 5 + 5);
      expect(friday.map((e) => e.summary)).toEqual([
        "صلاة الفجر",
        "صلاة الجمعة",
        "صلاة العصر",
        "صلاة المغرب",
        "صلاة العشاء",
      ]);
      expect(events[1].summary).toBe("صلاة الظهر");
      expect(events[0]).toMatchObject({ location: "لندن، المملكة المتحدة", minutes: 15 });
    },
  );

  it("gives the same day and prayer the same UID in every file, and another place another", () => {
    const march = monthDates({ kind: "gregorian", year: 2025, month: 3 }, 0);
    const ramadan = monthDates({ kind: "hijri", year: 1446, month: 9 }, 0);
    const uids = (place: SavedLocation, dates: typeof march) =>
      parse(prayerCalendar({ dates, place, settings, times: "utc", stamp: STAMP })).events.map(
        (e) => e.uid,
      );
    const first = uids(LONDON, march);
    const second = uids(LONDON, ramadan);
    // Ramadan 1446 is 1 to 29 March 2025
    expect(second).toEqual(first.slice(0, 29 * 5));
    const elsewhere = uids({ ...LONDON, latitude: 53.4808, longitude: -2.2426 }, march);
    expect(elsewhere.filter((uid) => first.includes(uid))).toEqual([]);
  });

  it("leaves out a prayer whose time does not exist that day", () => {
    const tromso: SavedLocation = {
      cityId: "tromso",
      name: "ترومسو",
      latitude: 69.6492,
      longitude: 18.9553,
      country: "NO",
      timeZone: "Europe/Oslo",
    };
    const dates = [{ year: 2025, month: 6, day: 21 }];
    const polar = { ...settings, calc: { ...settings.calc, highLatitudeRule: "twilightangle" } };
    const times = computeDayTimes(dates[0], dayContext(tromso, polar));
    const existing = FIVE_PRAYERS.filter((p) => !Number.isNaN(times[p]));
    expect(existing.length).toBeLessThan(5);
    const { events } = parse(
      prayerCalendar({ dates, place: tromso, settings: polar, times: "zone", stamp: STAMP }),
    );
    expect(events.map((e) => e.start)).toEqual(existing.map((p) => toSecond(times[p])));
  });
});

describe("text lines", () => {
  it.each([
    ["a, b; c\\d", "a\\, b\\; c\\\\d"],
    ["سطر\nآخر", "سطر\\nآخر"],
  ])("escapes %j", (text, escaped) => expect(escapeText(text)).toBe(escaped));

  it("folds long lines at 75 octets without splitting a character", () => {
    const line = `SUMMARY:${"صلاة الفجر ".repeat(12)}`;
    const folded = foldLine(line).split("\r\n");
    expect(folded.length).toBeGreaterThan(1);
    for (const part of folded)
      expect(new TextEncoder().encode(part).length).toBeLessThanOrEqual(75);
    expect(folded.map((part, i) => (i === 0 ? part : part.slice(1))).join("")).toBe(line);
    expect(folded.slice(1).every((part) => part.startsWith(" "))).toBe(true);
  });
});
