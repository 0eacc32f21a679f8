import type { PrayerEvent } from "./events";
import type { HijriDate } from "./hijri";
import { zonedParts, type CivilDate, type Instant } from "./time";

/** Which digits numbers are shown in: Arabic-Indic ("arab", the default) or ASCII ("latn"). */
export type Numerals = "arab" | "latn";

export type ClockStyle = "12h" | "24h";

export const PRAYER_NAMES: Readonly<Record<PrayerEvent, string>> = {
  fajr: "الفجر",
  sunrise: "الشروق",
  dhuhr: "الظهر",
  asr: "العصر",
  maghrib: "المغرب",
  isha: "العشاء",
};

/** 0 = Sunday. */
export const WEEKDAY_NAMES: readonly string[] = [
  "الأحد",
  "الاثنين",
  "الثلاثاء",
  "الأربعاء",
  "الخميس",
  "الجمعة",
  "السبت",
];

/** 0 = January. */
export const GREGORIAN_MONTHS: readonly string[] = [
  "يناير",
  "فبراير",
  "مارس",
  "أبريل",
  "مايو",
  "يونيو",
  "يوليو",
  "أغسطس",
  "سبتمبر",
  "أكتوبر",
  "نوفمبر",
  "ديسمبر",
];

/** 0 = Muharram. */
export const HIJRI_MONTHS: readonly string[] = [
  "محرم",
  "صفر",
  "ربيع الأول",
  "ربيع الآخر",
  "جمادى الأولى",
  "جمادى الآخرة",
  "رجب",
  "شعبان",
  "رمضان",
  "شوال",
  "ذو القعدة",
  "ذو الحجة",
];

/**
 * Joins the parts of a detail line ("مكية، ٧ آيات، الجزء ١"). A middle dot is not used: beside
 * Arabic-Indic digits it has the shape of the digit zero.
 */
export const PART_SEPARATOR = "، ";

/** U+0660 to U+0669, indexed by digit value. */
export const ARABIC_INDIC_DIGITS = "٠١٢٣٤٥٦٧٨٩";

const FRIDAY = 5;
const HIJRI_ERA = "هـ";
const MORNING = "ص";
const EVENING = "م";

const asciiDigit = /[0-9]/g;
const toArabicIndic = (digit: string): string => ARABIC_INDIC_DIGITS[digit.charCodeAt(0) - 48];

/** The value's decimal text; under "arab" its ASCII digits become Arabic-Indic, all else stays. */
export function formatDigits(value: number | string, numerals: Numerals = "arab"): string {
  const text = String(value);
  return numerals === "arab" ? text.replace(asciiDigit, toArabicIndic) : text;
}

/** At least two characters, left-filled with ASCII "0" (digits are converted later). */
export function pad2(n: number): string {
  return String(n).padStart(2, "0");
}

/** The event's Arabic name; the noon prayer of a Friday is "الجمعة". */
export function prayerLabel(event: PrayerEvent, weekday?: number): string {
  return event === "dhuhr" && weekday === FRIDAY ? WEEKDAY_NAMES[FRIDAY] : PRAYER_NAMES[event];
}

export interface ClockOptions {
  /** IANA zone; an unknown or missing one falls back to the machine's local time. */
  timeZone?: string;
  numerals?: Numerals;
  clock?: ClockStyle;
}

/**
 * Wall-clock time of the instant in the zone, "h:mm ص|م" or "HH:mm".
 * A time that does not exist (NaN) formats as empty text rather than "NaN".
 */
export function formatClockTime(instant: Instant, options: ClockOptions = {}): string {
  if (Number.isNaN(instant)) return "";
  const { timeZone, numerals = "arab", clock = "12h" } = options;
  const { hour, minute } = zonedParts(instant, timeZone);
  if (clock === "24h") return formatDigits(`${pad2(hour)}:${pad2(minute)}`, numerals);
  const h = hour % 12 === 0 ? 12 : hour % 12;
  return `${formatDigits(`${h}:${pad2(minute)}`, numerals)} ${hour < 12 ? MORNING : EVENING}`;
}

/** "HH:MM:SS" of a span; negative (or unknown) spans show as zero. */
export function formatCountdown(ms: number, numerals: Numerals = "arab"): string {
  const s = Number.isFinite(ms) ? Math.max(0, Math.floor(ms / 1000)) : 0;
  const hours = Math.floor(s / 3600);
  const minutes = Math.floor((s % 3600) / 60);
  const seconds = s % 60;
  return formatDigits(`${pad2(hours)}:${pad2(minutes)}:${pad2(seconds)}`, numerals);
}

/** "{weekday} {day} {month} {year}", day not padded. */
export function formatGregorianDate(
  d: CivilDate,
  weekday: number,
  numerals: Numerals = "arab",
): string {
  return [
    WEEKDAY_NAMES[weekday],
    formatDigits(d.day, numerals),
    GREGORIAN_MONTHS[d.month - 1],
    formatDigits(d.year, numerals),
  ].join(" ");
}

/** "{day} {month} {year} هـ". */
export function formatHijriDate(h: HijriDate, numerals: Numerals = "arab"): string {
  return [
    formatDigits(h.day, numerals),
    HIJRI_MONTHS[h.month - 1],
    formatDigits(h.year, numerals),
    HIJRI_ERA,
  ].join(" ");
}
