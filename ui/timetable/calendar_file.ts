// The prayers of a run of days as an iCalendar file, one event per prayer, to import into a
// calendar program. Each event's UID is made of its date, its prayer and the place, so importing
// a later file over the same days updates the events instead of adding them twice.
import { computeDayTimes, FIVE_PRAYERS } from "../prayer/day_times";
import { prayerLabel } from "../prayer/format";
import {
  civilFromEpochDay,
  civilWeekday,
  epochDay,
  zonedParts,
  type CivilDate,
  type Instant,
} from "../prayer/time";
import type { SavedLocation, Settings } from "../app/models/settings";
import { dayContext } from "./timetable_rows";

/** "utc": every time in UTC; "zone": wall-clock times of the place's zone, named by TZID. */
export type CalendarTimes = "utc" | "zone";

export interface CalendarRequest {
  dates: readonly CivilDate[];
  place: SavedLocation;
  settings: Settings;
  times: CalendarTimes;
  /** when the file is made (each event's DTSTAMP) */
  stamp: Instant;
}

const MINUTE = 60_000;
const DAY = 86_400_000;
const EVENT_MINUTES = 15;

/** The dates from `first` up to the day before the same date a year later. */
export function twelveMonthsFrom(first: CivilDate): CivilDate[] {
  const start = epochDay(first.year, first.month, first.day);
  const end = epochDay(first.year + 1, first.month, first.day);
  return Array.from({ length: end - start }, (_, i) => civilFromEpochDay(start + i));
}

const two = (n: number) => String(n).padStart(2, "0");
const dateText = (d: CivilDate) => `${String(d.year).padStart(4, "0")}${two(d.month)}${two(d.day)}`;

function utcText(instant: Instant): string {
  const d = new Date(instant);
  return (
    `${dateText({ year: d.getUTCFullYear(), month: d.getUTCMonth() + 1, day: d.getUTCDate() })}` +
    `T${two(d.getUTCHours())}${two(d.getUTCMinutes())}${two(d.getUTCSeconds())}Z`
  );
}

/** Wall-clock time of a UTC instant shifted by `offset` minutes, as a floating DATE-TIME. */
function localText(instant: Instant, offset: number): string {
  return utcText(instant + offset * MINUTE).slice(0, -1);
}

/** The zone's offset from UTC at the instant, in whole minutes. */
function offsetAt(instant: Instant, timeZone: string): number {
  const p = zonedParts(instant, timeZone);
  const wall = Date.UTC(p.year, p.month - 1, p.day, p.hour, p.minute, p.second);
  return Math.round((wall - Math.floor(instant / 1000) * 1000) / MINUTE);
}

function offsetText(minutes: number): string {
  const sign = minutes < 0 ? "-" : "+";
  const m = Math.abs(minutes);
  return `${sign}${two(Math.floor(m / 60))}${two(m % 60)}`;
}

interface Transition {
  at: Instant;
  from: number;
  to: number;
}

/** The zone's changes of offset between two instants, each found to the minute. */
function transitions(timeZone: string, from: Instant, to: Instant): Transition[] {
  const found: Transition[] = [];
  let before = offsetAt(from, timeZone);
  for (let t = from; t < to; t += DAY) {
    const next = offsetAt(t + DAY, timeZone);
    if (next === before) continue;
    let lo = t;
    let hi = t + DAY;
    while (hi - lo > MINUTE) {
      const mid = lo + Math.floor((hi - lo) / 2 / MINUTE) * MINUTE;
      if (offsetAt(mid, timeZone) === before) lo = mid;
      else hi = mid;
    }
    found.push({ at: hi, from: before, to: next });
    before = next;
  }
  return found;
}

/**
 * VTIMEZONE of the zone over the span: its offset at the start, then each change within the
 * span as an observance of its own, so no rule outside the file is needed to read the times.
 */
function zoneLines(timeZone: string, from: Instant, to: Instant): string[] {
  const first = offsetAt(from, timeZone);
  const changes = transitions(timeZone, from, to);
  const lines = ["BEGIN:VTIMEZONE", `TZID:${timeZone}`];
  const observance = (kind: string, start: string, fromOffset: number, toOffset: number) => {
    lines.push(
      `BEGIN:${kind}`,
      `DTSTART:${start}`,
      `TZOFFSETFROM:${offsetText(fromOffset)}`,
      `TZOFFSETTO:${offsetText(toOffset)}`,
      `END:${kind}`,
    );
  };
  const firstKind = changes.length > 0 && changes[0].to < first ? "DAYLIGHT" : "STANDARD";
  observance(firstKind, "19700101T000000", first, first);
  for (const change of changes) {
    observance(
      change.to > change.from ? "DAYLIGHT" : "STANDARD",
      localText(change.at, change.from),
      change.from,
      change.to,
    );
  }
  lines.push("END:VTIMEZONE");
  return lines;
}

/** TEXT value with its backslashes, semicolons, commas and line breaks escaped. */
export function escapeText(text: string): string {
  return text.replace(/[\\;,]/g, (c) => `\\${c}`).replace(/\r?\n/g, "\\n");
}

const encoder = new TextEncoder();

/** Lines longer than 75 octets continue on lines that begin with a space, never inside a character. */
export function foldLine(line: string): string {
  if (encoder.encode(line).length <= 75) return line;
  const parts: string[] = [];
  let part = "";
  let octets = 0;
  for (const ch of line) {
    const size = encoder.encode(ch).length;
    const limit = parts.length === 0 ? 75 : 74; // a continuation's leading space counts
    if (octets + size > limit) {
      parts.push(part);
      part = "";
      octets = 0;
    }
    part += ch;
    octets += size;
  }
  parts.push(part);
  return parts.join("\r\n ");
}

/** The stable part of every UID: the place, to four decimals (about 10 m). */
const placeKey = (place: SavedLocation) =>
  `${place.latitude.toFixed(4)}_${place.longitude.toFixed(4)}`;

export function prayerCalendar({ dates, place, settings, times, stamp }: CalendarRequest): string {
  const context = dayContext(place, settings);
  const zone = place.timeZone;
  const lines = [
    "BEGIN:VCALENDAR",
    "VERSION:2.0",
    "PRODID:-//Noorvia//Prayer times//AR",
    "CALSCALE:GREGORIAN",
    "METHOD:PUBLISH",
    `X-WR-CALNAME:${escapeText(`مواقيت الصلاة - ${place.name}`)}`,
  ];
  if (times === "zone" && dates.length > 0) {
    const first = dates[0];
    const last = dates[dates.length - 1];
    lines.push(
      `X-WR-TIMEZONE:${zone}`,
      ...zoneLines(
        zone,
        Date.UTC(first.year, first.month - 1, first.day) - 2 * DAY,
        Date.UTC(last.year, last.month - 1, last.day) + 2 * DAY,
      ),
    );
  }
  const stampText = utcText(stamp);
  const location = escapeText(place.name);
  const key = placeKey(place);
  for (const date of dates) {
    const dayTimes = computeDayTimes(date, context);
    const weekday = civilWeekday(date);
    for (const prayer of FIVE_PRAYERS) {
      const at = dayTimes[prayer];
      if (Number.isNaN(at)) continue;
      const start =
        times === "zone"
          ? `DTSTART;TZID=${zone}:${localText(at, offsetAt(at, zone))}`
          : `DTSTART:${utcText(at)}`;
      lines.push(
        "BEGIN:VEVENT",
        `UID:${dateText(date)}-${prayer}-${key}@noorvia`,
        `DTSTAMP:${stampText}`,
        start,
        `DURATION:PT${EVENT_MINUTES}M`,
        `SUMMARY:${escapeText(`صلاة ${prayerLabel(prayer, weekday)}`)}`,
        `LOCATION:${location}`,
        "TRANSP:TRANSPARENT",
        "END:VEVENT",
      );
    }
  }
  lines.push("END:VCALENDAR");
  return lines.map(foldLine).join("\r\n") + "\r\n";
}
