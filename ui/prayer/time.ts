import { floorMod } from "./angles";

/** Milliseconds since 1970-01-01T00:00:00Z; NaN stands for a time that does not exist. */
export type Instant = number;

/** The instant of an event that does not happen (NaN: it propagates and fails every comparison). */
export const NONE: Instant = Number.NaN;

export type Rounding = "nearest" | "up" | "none";

/** A proleptic Gregorian calendar date with no time of day and no zone. */
export interface CivilDate {
  year: number;
  /** 1 to 12 */
  month: number;
  /** 1 to 31 */
  day: number;
}

export interface ZonedParts extends CivilDate {
  hour: number;
  minute: number;
  second: number;
  /** 0 = Sunday to 6 = Saturday */
  weekday: number;
}

const MS_PER_SECOND = 1000;
const MS_PER_DAY = 86_400_000;

export function isValidDate(instant: Instant): boolean {
  return !Number.isNaN(instant);
}

export function shiftSeconds(instant: Instant, seconds: number): Instant {
  return Math.trunc(instant + seconds * MS_PER_SECOND);
}

export function shiftMinutes(instant: Instant, minutes: number): Instant {
  return shiftSeconds(instant, minutes * 60);
}

/** The same UTC wall-clock time `days` later, whole seconds only. */
export function shiftDays(instant: Instant, days: number): Instant {
  return Math.floor(instant / MS_PER_SECOND) * MS_PER_SECOND + days * MS_PER_DAY;
}

/**
 * Moves the instant to a whole minute by its whole seconds alone; the millisecond part is
 * deliberately left as it is. `up` always moves forward, a full minute from an exact minute.
 */
export function roundToMinute(instant: Instant, rounding: Rounding = "nearest"): Instant {
  if (rounding === "none") return instant;
  const seconds = floorMod(Math.floor(instant / MS_PER_SECOND), 60);
  const offset = rounding === "up" || seconds >= 30 ? 60 - seconds : -seconds;
  return shiftSeconds(instant, offset);
}

export function isLeapYear(year: number): boolean {
  return (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0;
}

const DAYS_BEFORE_MONTH = [0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334];

export function dayOfYear(date: CivilDate): number {
  const leapDay = date.month > 2 && isLeapYear(date.year) ? 1 : 0;
  return DAYS_BEFORE_MONTH[date.month - 1] + leapDay + date.day;
}

/** Days from 1970-01-01 to the date on the proleptic Gregorian calendar. */
export function epochDay(year: number, month: number, day: number): number {
  const y = month <= 2 ? year - 1 : year;
  const era = Math.floor(y / 400);
  const yearOfEra = y - era * 400;
  const monthFromMarch = month > 2 ? month - 3 : month + 9;
  const dayOfEraYear = Math.floor((153 * monthFromMarch + 2) / 5) + day - 1;
  const dayOfEra =
    yearOfEra * 365 + Math.floor(yearOfEra / 4) - Math.floor(yearOfEra / 100) + dayOfEraYear;
  return era * 146_097 + dayOfEra - 719_468;
}

export function civilFromEpochDay(days: number): CivilDate {
  const z = days + 719_468;
  const era = Math.floor(z / 146_097);
  const dayOfEra = z - era * 146_097;
  const yearOfEra = Math.floor(
    (dayOfEra -
      Math.floor(dayOfEra / 1460) +
      Math.floor(dayOfEra / 36_524) -
      Math.floor(dayOfEra / 146_096)) /
      365,
  );
  const dayOfEraYear =
    dayOfEra - (365 * yearOfEra + Math.floor(yearOfEra / 4) - Math.floor(yearOfEra / 100));
  const monthFromMarch = Math.floor((5 * dayOfEraYear + 2) / 153);
  const day = dayOfEraYear - Math.floor((153 * monthFromMarch + 2) / 5) + 1;
  const month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
  const year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  return { year, month, day };
}

/** Midnight UTC of year-monthIndex-day plus a time of day; every field may overflow. */
export function utcInstant(
  year: number,
  monthIndex: number,
  day: number,
  hours: number,
  minutes: number,
  seconds: number,
): Instant {
  const y = year + Math.floor(monthIndex / 12);
  const m = floorMod(monthIndex, 12) + 1;
  return (
    (epochDay(y, m, 1) + day - 1) * MS_PER_DAY +
    ((hours * 60 + minutes) * 60 + seconds) * MS_PER_SECOND
  );
}

export function addCivilDays(date: CivilDate, n: number): CivilDate {
  return civilFromEpochDay(epochDay(date.year, date.month, date.day) + n);
}

/** 0 = Sunday to 6 = Saturday. */
export function civilWeekday(date: CivilDate): number {
  return floorMod(epochDay(date.year, date.month, date.day) + 4, 7);
}

export function sameCivilDate(a: CivilDate, b: CivilDate): boolean {
  return a.year === b.year && a.month === b.month && a.day === b.day;
}

/** Whole hours, minutes and seconds of an hour value (hours after 00:00 UT, may leave [0, 24)). */
export class TimeParts {
  readonly hours: number;
  readonly minutes: number;
  readonly seconds: number;

  constructor(hourValue: number) {
    this.hours = Math.floor(hourValue);
    this.minutes = Math.floor((hourValue - this.hours) * 60);
    this.seconds = Math.floor((hourValue - (this.hours + this.minutes / 60)) * 3600);
  }

  /** The instant on year-monthIndex-day (monthIndex 0 = January); NaN hours give NONE. */
  utcDate(year: number, monthIndex: number, day: number): Instant {
    return utcInstant(year, monthIndex, day, this.hours, this.minutes, this.seconds);
  }
}

/** The instant of an hour value on a civil date (TimeParts placed with utcDate). */
export function hourValueOnDate(hourValue: number, date: CivilDate): Instant {
  return new TimeParts(hourValue).utcDate(date.year, date.month - 1, date.day);
}

// One formatter per zone for the life of the process; null marks a zone the database rejected.
const zoneFormatters = new Map<string, Intl.DateTimeFormat | null>();

function formatterFor(timeZone: string | undefined): Intl.DateTimeFormat | null {
  if (!timeZone) return null;
  let formatter = zoneFormatters.get(timeZone);
  if (formatter === undefined) {
    try {
      formatter = new Intl.DateTimeFormat("en-US", {
        timeZone,
        hourCycle: "h23",
        numberingSystem: "latn",
        year: "numeric",
        month: "numeric",
        day: "numeric",
        hour: "numeric",
        minute: "numeric",
        second: "numeric",
      });
    } catch {
      formatter = null;
    }
    zoneFormatters.set(timeZone, formatter);
  }
  return formatter;
}

function withWeekday(
  year: number,
  month: number,
  day: number,
  hour: number,
  minute: number,
  second: number,
): ZonedParts {
  const date = { year, month, day };
  return { ...date, hour, minute, second, weekday: civilWeekday(date) };
}

/**
 * Wall-clock fields of the instant in an IANA zone. Without a zone, or with one the time-zone
 * database does not know, the machine's local time answers.
 */
export function zonedParts(instant: Instant, timeZone?: string): ZonedParts {
  const formatter = formatterFor(timeZone);
  if (Number.isNaN(instant)) return withWeekday(NaN, NaN, NaN, NaN, NaN, NaN);
  if (formatter === null) {
    const local = new Date(instant);
    return withWeekday(
      local.getFullYear(),
      local.getMonth() + 1,
      local.getDate(),
      local.getHours(),
      local.getMinutes(),
      local.getSeconds(),
    );
  }
  let year = 0;
  let month = 0;
  let day = 0;
  let hour = 0;
  let minute = 0;
  let second = 0;
  for (const part of formatter.formatToParts(instant)) {
    switch (part.type) {
      case "year":
        year = Number(part.value);
        break;
      case "month":
        month = Number(part.value);
        break;
      case "day":
        day = Number(part.value);
        break;
      case "hour":
        hour = Number(part.value) % 24;
        break;
      case "minute":
        minute = Number(part.value);
        break;
      case "second":
        second = Number(part.value);
        break;
    }
  }
  return withWeekday(year, month, day, hour, minute, second);
}

export function zonedCivilDate(instant: Instant, timeZone?: string): CivilDate {
  const { year, month, day } = zonedParts(instant, timeZone);
  return { year, month, day };
}
