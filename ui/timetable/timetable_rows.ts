// The rows of a month's timetable, as text ready to draw: dates, the six times in the user's
// digits and clock, today's row, and which days a high-latitude rule set Fajr or Isha.
import {
  computeDay,
  PRAYER_EVENTS,
  type DayContext,
  type HighLatitudeUse,
  type PrayerEvent,
} from "../prayer/day_times";
import {
  formatClockTime,
  formatDigits,
  GREGORIAN_MONTHS,
  HIJRI_MONTHS,
  prayerLabel,
  WEEKDAY_NAMES,
} from "../prayer/format";
import { toHijri } from "../prayer/hijri";
import { MethodCatalogue, resolveMethodId } from "../prayer/methods";
import { civilWeekday, sameCivilDate, type CivilDate } from "../prayer/time";
import { RULE_NAMES } from "../app/models/high_latitude";
import type { SavedLocation, Settings } from "../app/models/settings";
import { monthDates, type MonthRef } from "./month";

export interface TimetableCell {
  event: PrayerEvent;
  /** the event's name on this day: Friday's Dhuhr is the Friday prayer */
  label: string;
  /** empty when the time does not exist that day */
  time: string;
}

export interface TimetableRow {
  date: CivilDate;
  weekday: string;
  gregorian: string;
  /** empty outside the Hijri calendar's table */
  hijri: string;
  cells: TimetableCell[];
  today: boolean;
  /** what a high-latitude rule set that day, or empty */
  note: string;
}

export interface Timetable {
  title: string;
  place: string;
  method: string;
  madhab: string;
  rows: TimetableRow[];
  /** one line per run of consecutive days with the same high-latitude note */
  notes: string[];
}

export const MADHAB_LABELS: Readonly<Record<string, string>> = {
  shafi: "العصر: الجمهور",
  hanafi: "العصر: الحنفي",
};

/** The day's note on a high-latitude rule: which times it set, and by which rule. */
export function highLatitudeNote(use: HighLatitudeUse | null): string {
  if (!use || !(use.fajr || use.isha)) return "";
  const which = use.fajr && use.isha ? "الفجر والعشاء" : use.fajr ? "الفجر" : "العشاء";
  return `${which} بقاعدة ${RULE_NAMES[use.rule]}`;
}

/** "رمضان ١٤٤٦ هـ" or "مارس ٢٠٢٥". */
export function monthTitle(ref: MonthRef, numerals: Settings["numerals"]): string {
  return ref.kind === "hijri"
    ? `${HIJRI_MONTHS[ref.month - 1]} ${formatDigits(ref.year, numerals)} هـ`
    : `${GREGORIAN_MONTHS[ref.month - 1]} ${formatDigits(ref.year, numerals)}`;
}

export function dayContext(place: SavedLocation, s: Settings): DayContext {
  return {
    coordinates: place,
    settings: s.calc,
    countryCode: place.country,
    hijriAdjustment: s.hijriAdjustment,
  };
}

/** The month's timetable at a place with the user's settings; `today` is the place's date. */
export function buildTimetable(
  ref: MonthRef,
  place: SavedLocation,
  s: Settings,
  today: CivilDate,
): Timetable {
  const { numerals } = s;
  const context = dayContext(place, s);
  const clock = { timeZone: place.timeZone, numerals, clock: s.clock };
  const rows = monthDates(ref, s.hijriAdjustment).map((date): TimetableRow => {
    const weekday = civilWeekday(date);
    const { times, highLatitude } = computeDay(date, context);
    const hijri = toHijri(date, s.hijriAdjustment);
    return {
      date,
      weekday: WEEKDAY_NAMES[weekday],
      gregorian: `${formatDigits(date.day, numerals)} ${GREGORIAN_MONTHS[date.month - 1]}`,
      hijri: hijri ? `${formatDigits(hijri.day, numerals)} ${HIJRI_MONTHS[hijri.month - 1]}` : "",
      cells: PRAYER_EVENTS.map((event) => ({
        event,
        label: prayerLabel(event, weekday),
        time: formatClockTime(times[event], clock),
      })),
      today: sameCivilDate(date, today),
      note: highLatitudeNote(highLatitude),
    };
  });
  const methodId = resolveMethodId(s.calc, place.country);
  return {
    title: monthTitle(ref, numerals),
    place: place.name,
    method: MethodCatalogue[methodId]?.name ?? methodId,
    madhab: MADHAB_LABELS[s.calc.madhab] ?? MADHAB_LABELS.shafi,
    rows,
    notes: noteRuns(rows),
  };
}

/** "١–١٤ يونيو: العشاء بقاعدة سُبع الليل" for each run of days sharing a note. */
function noteRuns(rows: readonly TimetableRow[]): string[] {
  const lines: string[] = [];
  for (let i = 0; i < rows.length;) {
    let j = i;
    while (j + 1 < rows.length && rows[j + 1].note === rows[i].note) j++;
    if (rows[i].note) {
      const days = i === j ? rows[i].gregorian : `${rows[i].gregorian} – ${rows[j].gregorian}`;
      lines.push(`${days}: ${rows[i].note}`);
    }
    i = j + 1;
  }
  return lines;
}
