import { civilFromEpochDay, epochDay, sameCivilDate, type CivilDate } from "./time";
import { HIJRI_OFFSET, MONTH_STARTS } from "./umm_al_qura";

export { HIJRI_OFFSET, MONTH_STARTS };

export interface HijriDate {
  year: number;
  /** 1 = Muharram … 12 = Dhu al-Hijjah. */
  month: number;
  day: number;
}

export const HIJRI_RANGE = {
  from: { year: 1343, month: 1, day: 1 },
  to: { year: 1500, month: 12, day: 30 },
} as const satisfies { from: HijriDate; to: HijriDate };

export const GREGORIAN_RANGE = {
  from: { year: 1924, month: 8, day: 1 },
  to: { year: 2077, month: 11, day: 16 },
} as const satisfies { from: CivilDate; to: CivilDate };

const OUT_OF_RANGE = "date out of range";
const BAD_MONTH = "month must be in 1..12";
const INVALID_DATE = "invalid date";

/** Reduced Julian day (JDN − 2400000) of 1970-01-01. */
const EPOCH_REDUCED_DAY = 40588;

const FIRST_DAY = MONTH_STARTS[0];
/** Exclusive: the table's last entry is the day after the range. */
const END_DAY = MONTH_STARTS[MONTH_STARTS.length - 1];

/** Reduced Julian day of a civil date, NaN when the date does not exist. */
function reducedDay(g: CivilDate): number {
  if (!Number.isInteger(g.year) || !Number.isInteger(g.month) || !Number.isInteger(g.day)) {
    return NaN;
  }
  const days = epochDay(g.year, g.month, g.day);
  // Out-of-bounds months or days roll over; a date that does not round-trip does not exist.
  if (!sameCivilDate(civilFromEpochDay(days), g)) return NaN;
  return days + EPOCH_REDUCED_DAY;
}

/** Index of the last month start ≤ r; r must lie in [FIRST_DAY, END_DAY). */
function monthIndexOf(r: number): number {
  let lo = 0;
  let hi = MONTH_STARTS.length;
  while (lo < hi) {
    const mid = (lo + hi) >>> 1;
    if (MONTH_STARTS[mid] <= r) lo = mid + 1;
    else hi = mid;
  }
  return lo - 1;
}

/** The Hijri date of a reduced day, or null outside the table. */
function hijriOfReducedDay(r: number): HijriDate | null {
  if (!(r >= FIRST_DAY && r < END_DAY)) return null;
  const i = monthIndexOf(r);
  const k = i + HIJRI_OFFSET;
  const yearIndex = Math.floor(k / 12);
  return { year: yearIndex + 1, month: k - 12 * yearIndex + 1, day: r - MONTH_STARTS[i] + 1 };
}

/**
 * Umm al-Qura date of a Gregorian civil date within GREGORIAN_RANGE.
 * Throws "date out of range" outside it, "invalid date" for a date that does not exist.
 */
export function gregorianToHijri(g: CivilDate): HijriDate {
  const r = reducedDay(g);
  if (Number.isNaN(r)) throw new RangeError(INVALID_DATE);
  const h = hijriOfReducedDay(r);
  if (h === null) throw new RangeError(OUT_OF_RANGE);
  return h;
}

function tableIndex(year: number, month: number): number {
  if (!Number.isInteger(year) || year < HIJRI_RANGE.from.year || year > HIJRI_RANGE.to.year) {
    throw new RangeError(OUT_OF_RANGE);
  }
  if (!Number.isInteger(month) || month < 1 || month > 12) throw new RangeError(BAD_MONTH);
  return (year - 1) * 12 + month - 1 - HIJRI_OFFSET;
}

/** Length of a Hijri month from the table: 29 or 30, 28 or 31 for eight early months. */
export function hijriDaysInMonth(year: number, month: number): number {
  const i = tableIndex(year, month);
  return MONTH_STARTS[i + 1] - MONTH_STARTS[i];
}

export function hijriToGregorian(h: HijriDate): CivilDate {
  const i = tableIndex(h.year, h.month);
  const n = MONTH_STARTS[i + 1] - MONTH_STARTS[i];
  if (!Number.isInteger(h.day) || h.day < 1 || h.day > n) {
    throw new RangeError(`day must be in 1..${n}`);
  }
  return civilFromEpochDay(MONTH_STARTS[i] + h.day - 1 - EPOCH_REDUCED_DAY);
}

/**
 * The Hijri date shown for a civil date, the adjustment moving the Gregorian
 * date first (+1 shows the next day's Hijri date). Null when no date results.
 */
export function toHijri(d: CivilDate, adjustmentDays = 0): HijriDate | null {
  if (!Number.isInteger(adjustmentDays)) return null;
  // Shifting the day number is the same plain Gregorian day count as addCivilDays;
  // NaN for a date that does not exist fails the range test below.
  return hijriOfReducedDay(reducedDay(d) + adjustmentDays);
}

export function isRamadan(d: CivilDate, adjustmentDays = 0): boolean {
  return toHijri(d, adjustmentDays)?.month === 9;
}
