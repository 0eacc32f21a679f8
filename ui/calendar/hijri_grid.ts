// A Hijri month laid out in weeks, each day with its Gregorian date and the days Muslims keep.
import { formatDigits, GREGORIAN_MONTHS, type Numerals } from "../prayer/format";
import { hijriDaysInMonth } from "../prayer/hijri";
import { civilWeekday, sameCivilDate, type CivilDate } from "../prayer/time";
import { monthDates, type MonthRef } from "../timetable/month";

export type Occasion =
  | "new-year"
  | "tasua"
  | "ashura"
  | "ramadan-start"
  | "last-ten"
  | "eid-fitr"
  | "arafah"
  | "eid-adha"
  | "tashriq"
  | "white-days";

export const OCCASION_NAMES: Readonly<Record<Occasion, string>> = {
  "new-year": "رأس السنة الهجرية",
  tasua: "تاسوعاء",
  ashura: "عاشوراء",
  "ramadan-start": "أول أيام رمضان",
  "last-ten": "العشر الأواخر من رمضان",
  "eid-fitr": "عيد الفطر",
  arafah: "يوم عرفة",
  "eid-adha": "عيد الأضحى",
  tashriq: "أيام التشريق",
  "white-days": "الأيام البيض",
};

const MUHARRAM = 1;
const RAMADAN = 9;
const SHAWWAL = 10;
const DHU_AL_HIJJAH = 12;

/**
 * The occasions of a Hijri day. The last ten nights run from the 21st to the month's end; the
 * 13th of Dhu al-Hijjah is a day of Tashriq, on which no one fasts, so not one of the white days.
 */
export function occasionsOf(month: number, day: number, monthLength: number): Occasion[] {
  const found: Occasion[] = [];
  if (month === MUHARRAM && day === 1) found.push("new-year");
  if (month === MUHARRAM && day === 9) found.push("tasua");
  if (month === MUHARRAM && day === 10) found.push("ashura");
  if (month === RAMADAN && day === 1) found.push("ramadan-start");
  if (month === RAMADAN && day >= 21 && day <= monthLength) found.push("last-ten");
  if (month === SHAWWAL && day === 1) found.push("eid-fitr");
  if (month === DHU_AL_HIJJAH && day === 9) found.push("arafah");
  if (month === DHU_AL_HIJJAH && day === 10) found.push("eid-adha");
  if (month === DHU_AL_HIJJAH && day >= 11 && day <= 13) found.push("tashriq");
  if (day >= 13 && day <= 15 && !(month === DHU_AL_HIJJAH && day === 13)) found.push("white-days");
  return found;
}

export interface GridDay {
  hijriDay: string;
  /** "١٤ مارس", the month named on the first cell and wherever the Gregorian month turns */
  gregorian: string;
  date: CivilDate;
  occasions: Occasion[];
  today: boolean;
}

export interface HijriGrid {
  /** weeks of seven cells from Saturday; null for the cells outside the month */
  weeks: (GridDay | null)[][];
  /** the month's occasions once each, in order, with the days they fall on */
  legend: { occasion: Occasion; days: string }[];
}

/** 0 = Saturday, the first column. */
const column = (date: CivilDate) => (civilWeekday(date) + 1) % 7;

export function hijriGrid(
  ref: MonthRef,
  hijriAdjustment: number,
  today: CivilDate,
  numerals: Numerals,
): HijriGrid {
  const dates = monthDates({ ...ref, kind: "hijri" }, hijriAdjustment);
  const length = hijriDaysInMonth(ref.year, ref.month);
  const days = dates.map((date, i): GridDay => {
    const named = i === 0 || date.day === 1;
    return {
      hijriDay: formatDigits(i + 1, numerals),
      gregorian: named
        ? `${formatDigits(date.day, numerals)} ${GREGORIAN_MONTHS[date.month - 1]}`
        : formatDigits(date.day, numerals),
      date,
      occasions: occasionsOf(ref.month, i + 1, length),
      today: sameCivilDate(date, today),
    };
  });
  const cells: (GridDay | null)[] = [...Array<null>(column(dates[0])).fill(null), ...days];
  while (cells.length % 7 !== 0) cells.push(null);
  const weeks = Array.from({ length: cells.length / 7 }, (_, w) => cells.slice(w * 7, w * 7 + 7));

  const legend: HijriGrid["legend"] = [];
  for (const occasion of Object.keys(OCCASION_NAMES) as Occasion[]) {
    const on = days.filter((d) => d.occasions.includes(occasion));
    if (on.length === 0) continue;
    const first = on[0].hijriDay;
    const last = on[on.length - 1].hijriDay;
    legend.push({ occasion, days: on.length === 1 ? first : `${first}–${last}` });
  }
  return { weeks, legend };
}
