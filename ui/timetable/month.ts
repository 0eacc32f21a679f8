// A month of the calendar the user reads by, Gregorian or Hijri, and the civil dates it covers.
import { HIJRI_RANGE, hijriDaysInMonth, hijriToGregorian, toHijri } from "../prayer/hijri";
import { addCivilDays, civilFromEpochDay, epochDay, type CivilDate } from "../prayer/time";

export type CalendarKind = "gregorian" | "hijri";

export interface MonthRef {
  kind: CalendarKind;
  year: number;
  /** 1 … 12 */
  month: number;
}

/** The month of `kind` that holds `today` (a Hijri one with the user's adjustment). */
export function monthHolding(today: CivilDate, kind: CalendarKind, hijriAdjustment: number) {
  if (kind === "hijri") {
    const h = toHijri(today, hijriAdjustment);
    if (h) return { kind, year: h.year, month: h.month } satisfies MonthRef;
  }
  return { kind: "gregorian", year: today.year, month: today.month } satisfies MonthRef;
}

/** The month `n` months after `ref` (negative: before). */
export function shiftMonth(ref: MonthRef, n: number): MonthRef {
  const index = ref.year * 12 + ref.month - 1 + n;
  return { kind: ref.kind, year: Math.floor(index / 12), month: (index % 12) + 1 };
}

const compare = (a: { year: number; month: number }, b: { year: number; month: number }) =>
  a.year * 12 + a.month - (b.year * 12 + b.month);

/**
 * Whether the month can be shown: a Hijri month within the calendar's table; a Gregorian one in
 * years 1 to 9999 (its Hijri dates are blank outside the table).
 */
export function monthInRange(ref: MonthRef): boolean {
  if (ref.kind === "gregorian") return ref.year >= 1 && ref.year <= 9999;
  return compare(ref, HIJRI_RANGE.from) >= 0 && compare(ref, HIJRI_RANGE.to) <= 0;
}

/**
 * The civil dates of the month in order. A Hijri month's dates are those whose shown Hijri date
 * (with the adjustment) falls in it: the adjustment moves the Gregorian date before the
 * conversion, so the month begins `hijriAdjustment` days before the table's first day.
 */
export function monthDates(ref: MonthRef, hijriAdjustment: number): CivilDate[] {
  if (ref.kind === "gregorian") {
    const first = epochDay(ref.year, ref.month, 1);
    const next = epochDay(ref.year, ref.month + 1, 1);
    const dates: CivilDate[] = [];
    for (let d = first; d < next; d++) dates.push(civilFromEpochDay(d));
    return dates;
  }
  const start = addCivilDays(
    hijriToGregorian({ year: ref.year, month: ref.month, day: 1 }),
    -hijriAdjustment,
  );
  const length = hijriDaysInMonth(ref.year, ref.month);
  return Array.from({ length }, (_, i) => addCivilDays(start, i));
}
