import { formatDigits, type Numerals } from "./format";

/**
 * The written forms of a counted noun: the noun alone for one (followed by its "one" word), the
 * dual for two, the plural after 3–10, the accusative singular after 11–99, and the genitive
 * singular after 100, 1,000 and zero.
 */
export interface CountedNoun {
  /** the singular with "one" agreeing with it, said without the digit: "آية واحدة" */
  one: string;
  /** the dual, said without the digit: "آيتان" */
  two: string;
  few: string;
  many: string;
  other: string;
}

export const VERSES: CountedNoun = {
  one: "آية واحدة",
  two: "آيتان",
  few: "آيات",
  many: "آية",
  other: "آية",
};

export const REMEMBRANCES: CountedNoun = {
  one: "ذكر واحد",
  two: "ذكران",
  few: "أذكار",
  many: "ذكراً",
  other: "ذكر",
};

export const MINUTES: CountedNoun = {
  one: "دقيقة واحدة",
  two: "دقيقتان",
  few: "دقائق",
  many: "دقيقة",
  other: "دقيقة",
};

export const DAYS: CountedNoun = {
  one: "يوم واحد",
  two: "يومان",
  few: "أيام",
  many: "يوماً",
  other: "يوم",
};

export const RESULTS: CountedNoun = {
  one: "نتيجة واحدة",
  two: "نتيجتان",
  few: "نتائج",
  many: "نتيجة",
  other: "نتيجة",
};

export const FILES: CountedNoun = {
  one: "ملف واحد",
  two: "ملفان",
  few: "ملفات",
  many: "ملفاً",
  other: "ملف",
};

const rules = new Intl.PluralRules("ar");

type Form = "one" | "two" | "few" | "many" | "other";

function formOf(n: number): Form {
  const category = rules.select(n);
  return category === "zero" ? "other" : category;
}

/** How many of the noun, as a reader says it: "آية واحدة", "آيتان", "٧ آيات", "١١ آية", "١٠٠ آية". */
export function countPhrase(n: number, noun: CountedNoun, numerals: Numerals = "arab"): string {
  const form = formOf(n);
  if (form === "one" || form === "two") return noun[form];
  return `${formatDigits(n, numerals)} ${noun[form]}`;
}

/**
 * The noun's form that follows the count written in digits, for a place that always shows the
 * digits (a signed value): the bare singular for one, the dual for two, else as in countPhrase.
 */
export function nounAfterDigits(n: number, noun: CountedNoun): string {
  const form = formOf(n);
  if (form === "one") return noun.other;
  return noun[form];
}
