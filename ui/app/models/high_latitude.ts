// What the user reads about the high-latitude rules: their names, the settings' choices with a
// line of explanation each, and the home screen's note on a day a rule set Fajr or Isha.
import { recommendedRule, type HighLatitudeRule } from "../../prayer/calculator";
import type { HighLatitudeUse } from "../../prayer/day_times";
import type { Coordinates } from "../../prayer/solar";

export const RULE_NAMES: Readonly<Record<HighLatitudeUse["rule"], string>> = {
  middleofthenight: "منتصف الليل",
  seventhofthenight: "سُبع الليل",
  twilightangle: "نسبة زاوية الشفق",
  seasonal: "تقدير الفصول",
};

export type HighLatitudeChoice = "auto" | HighLatitudeRule;

export const HIGH_LATITUDE_CHOICES: readonly {
  value: HighLatitudeChoice;
  label: string;
  explanation: string;
}[] = [
  {
    value: "auto",
    label: "تلقائي",
    explanation: "سُبع الليل شمال خط العرض ٤٨، ومنتصف الليل فيما دونه.",
  },
  {
    value: "middleofthenight",
    label: RULE_NAMES.middleofthenight,
    explanation: "لا يتأخر العشاء ولا يتقدم الفجر عن منتصف الليل بين الغروب والشروق.",
  },
  {
    value: "seventhofthenight",
    label: RULE_NAMES.seventhofthenight,
    explanation: "العشاء بعد الغروب بسُبع الليل على الأكثر، والفجر قبل الشروق بسُبعه على الأكثر.",
  },
  {
    value: "twilightangle",
    label: RULE_NAMES.twilightangle,
    explanation: "حصة من الليل بقدر زاوية الشفق: زاوية ١٨° تعني ١٨ جزءاً من ٦٠ من الليل.",
  },
];

/** The explanation under the settings row; for "auto" it names the rule the place gets. */
export function choiceExplanation(choice: string, place: Coordinates | null): string {
  const entry = HIGH_LATITUDE_CHOICES.find((c) => c.value === choice) ?? HIGH_LATITUDE_CHOICES[0];
  if (entry.value !== "auto" || !place) return entry.explanation;
  return `${entry.explanation} لمدينتك: ${RULE_NAMES[recommendedRule(place)]}.`;
}

/** The home screen's one line, or null on a day whose Fajr and Isha came from the twilight. */
export function highLatitudeLine(use: HighLatitudeUse | null): string | null {
  if (!use || (!use.fajr && !use.isha)) return null;
  const prayers = use.fajr && use.isha ? "الفجر والعشاء" : use.fajr ? "الفجر" : "العشاء";
  const rule = RULE_NAMES[use.rule];
  return use.twilightUnreached
    ? `لا يبلغ الشفق حدّه الليلة: ${prayers} بقاعدة ${rule}`
    : `${prayers} اليوم بقاعدة ${rule} لخطوط العرض العليا`;
}
