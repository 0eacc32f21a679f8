import { describe, expect, it } from "vitest";
import { SolarTime } from "../../prayer/solar";
import { addCivilDays, hourValueOnDate, roundToMinute, type CivilDate } from "../../prayer/time";
import { choiceExplanation, highLatitudeLine } from "./high_latitude";
import { createHomeClock } from "./home_model";
import { DEFAULT_SETTINGS, type Settings } from "./settings";
import { OSLO } from "../testing/places";

const oslo = OSLO;

/** The day's Fajr and Isha as the twilight alone gives them (Muslim World League, 18° and 17°). */
function twilightTimes(d: CivilDate) {
  const s = new SolarTime(d, oslo);
  return {
    fajr: roundToMinute(hourValueOnDate(s.hourAngle(-18, false), d), "nearest"),
    isha: roundToMinute(hourValueOnDate(s.hourAngle(-17, true), d), "nearest"),
  };
}

describe("the home screen's high-latitude line over a year at Oslo", () => {
  it.each([
    ["auto", "سُبع الليل", 365],
    ["middleofthenight", "منتصف الليل", 122],
    ["twilightangle", "نسبة زاوية الشفق", 144],
  ])("under %s shows exactly on the days the rule moved Fajr or Isha", (rule, name, days) => {
    const settings: Settings = {
      ...DEFAULT_SETTINGS,
      location: oslo,
      calc: { ...DEFAULT_SETTINGS.calc, highLatitudeRule: rule },
    };
    const clock = createHomeClock();
    let shown = 0;
    for (
      let d: CivilDate = { year: 2025, month: 1, day: 1 };
      d.year === 2025;
      d = addCivilDays(d, 1)
    ) {
      const { day } = clock(Date.UTC(d.year, d.month - 1, d.day, 11), settings);
      const twilight = twilightTimes(d);
      const fajrMoved = day.times.fajr !== twilight.fajr;
      const ishaMoved = day.times.isha !== twilight.isha;
      const line = highLatitudeLine(day.highLatitude);
      expect(line !== null).toBe(fajrMoved || ishaMoved);
      if (line) {
        shown++;
        expect(line).toContain(`بقاعدة ${name}`);
        const prayers = fajrMoved && ishaMoved ? "الفجر والعشاء" : fajrMoved ? "الفجر" : "العشاء";
        expect(line).toContain(`${prayers} `);
      }
    }
    expect(shown).toBe(days);
  });
});

describe("highLatitudeLine", () => {
  it.each([
    [null, null],
    [
      { rule: "seventhofthenight", fajr: true, isha: true, twilightUnreached: false },
      "الفجر والعشاء اليوم بقاعدة سُبع الليل لخطوط العرض العليا",
    ],
    [
      { rule: "middleofthenight", fajr: true, isha: false, twilightUnreached: true },
      "لا يبلغ الشفق حدّه الليلة: الفجر بقاعدة منتصف الليل",
    ],
    [
      { rule: "seasonal", fajr: false, isha: true, twilightUnreached: true },
      "لا يبلغ الشفق حدّه الليلة: العشاء بقاعدة تقدير الفصول",
    ],
  ] as const)("%j", (use, line) => expect(highLatitudeLine(use)).toBe(line));
});

describe("choiceExplanation", () => {
  it("names the rule automatic gives the chosen place, and reads a damaged value as automatic", () => {
    expect(choiceExplanation("auto", oslo)).toContain("لمدينتك: سُبع الليل.");
    expect(choiceExplanation("auto", { latitude: 21.42, longitude: 39.83 })).toContain(
      "لمدينتك: منتصف الليل.",
    );
    expect(choiceExplanation("nonsense", null)).toBe(choiceExplanation("auto", null));
    expect(choiceExplanation("twilightangle", oslo)).toContain("١٨ جزءاً من ٦٠");
  });
});
