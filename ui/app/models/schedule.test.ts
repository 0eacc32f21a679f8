import { describe, expect, it } from "vitest";
import { DEFAULT_LOCATION as MAKKAH } from "./home_model";
import { computeDayTimes } from "../../prayer/day_times";
import type { CivilDate } from "../../prayer/time";
import type { Alarm } from "../services/bridge";
import {
  ALARM_SLOTS,
  alarmId,
  buildAlarms,
  minutesPhrase,
  trayTooltipText,
  type ScheduleContext,
} from "./schedule";
import {
  DEFAULT_SETTINGS,
  type AlertSettings,
  type PrayerAlert,
  type Settings,
  type SoundChoice,
} from "./settings";
import { resolveSoundRef } from "./sound_catalogue";

const MARCH_1: CivilDate = { year: 2025, month: 3, day: 1 };
const FRIDAY: CivilDate = { year: 2025, month: 3, day: 7 };
const HOUR = 3_600_000;
/** Midnight of a civil date in Makkah (UTC+3). */
const makkahMidnight = (d: CivilDate) => Date.UTC(d.year, d.month - 1, d.day) - 3 * HOUR;

function context(
  alerts: Partial<AlertSettings> = {},
  extra: Partial<ScheduleContext> = {},
): ScheduleContext {
  return {
    coordinates: MAKKAH,
    settings: DEFAULT_SETTINGS.calc,
    countryCode: "SA",
    hijriAdjustment: 0,
    alerts: { ...DEFAULT_SETTINGS.alerts, ...alerts },
    placeName: MAKKAH.name,
    timeZone: MAKKAH.timeZone,
    numerals: "arab",
    clock: "12h",
    days: 7,
    resolveSound: resolveSoundRef,
    ...extra,
  };
}

function prayers(
  overrides: Partial<Record<string, Partial<PrayerAlert>>>,
): AlertSettings["prayers"] {
  const all = { ...DEFAULT_SETTINGS.alerts.prayers };
  for (const [name, alert] of Object.entries(overrides)) {
    const key = name as keyof typeof all;
    all[key] = { ...all[key], ...alert };
  }
  return all;
}

const ALL_OFF = prayers({
  fajr: { mode: "off" },
  dhuhr: { mode: "off" },
  asr: { mode: "off" },
  maghrib: { mode: "off" },
  isha: { mode: "off" },
});

const brief = (a: Alarm) => [a.id, a.kind, a.event, a.title, a.body, a.sound, a.url ?? null];

describe("alarmId", () => {
  it.each([
    [MARCH_1, ALARM_SLOTS["fajr:main"], 322_368],
    [MARCH_1, ALARM_SLOTS.refresh, 322_379],
    [{ year: 2025, month: 3, day: 6 }, ALARM_SLOTS.refresh, 322_459],
    // the day count wraps every 100,000 days, before and after 1970 alike
    [{ year: 2243, month: 10, day: 17 }, 3, 3],
    [{ year: 1969, month: 12, day: 31 }, 0, 99_999 * 16],
  ])("%o slot %i → %i", (date, slot, id) => {
    expect(alarmId(date, slot)).toBe(id);
  });
});

describe("minutesPhrase", () => {
  it.each([
    [1, "arab", "دقيقة واحدة"],
    [2, "arab", "دقيقتان"],
    [3, "arab", "٣ دقائق"],
    [5, "arab", "٥ دقائق"],
    [10, "arab", "١٠ دقائق"],
    [11, "arab", "١١ دقيقة"],
    [60, "arab", "٦٠ دقيقة"],
    [10, "latn", "10 دقائق"],
    [45, "latn", "45 دقيقة"],
  ] as const)("%i %s → %s", (n, numerals, text) => {
    expect(minutesPhrase(n, numerals)).toBe(text);
  });
});

describe("buildAlarms", () => {
  it("builds one day of every alarm kind with its texts, links and sounds, in time order", () => {
    const c = context(
      {
        sunrise: true,
        azkarMorning: true,
        azkarEvening: true,
        prayers: prayers({
          asr: { mode: "short", reminderMinutes: 10 },
          maghrib: { mode: "notification" },
        }),
      },
      { days: 2 },
    );
    const alarms = buildAlarms(makkahMidnight(MARCH_1), MARCH_1, c);
    const firstDay = alarms.filter(
      (a) => a.triggerAt < makkahMidnight({ year: 2025, month: 3, day: 2 }),
    );
    expect(firstDay.map(brief)).toEqual([
      [
        322_368,
        "adhan",
        "fajr",
        "حان الآن وقت صلاة الفجر",
        "مكة المكرمة، ٥:٢٥ ص",
        "bundled:nabawi",
        null,
      ],
      [
        322_380,
        "azkar",
        null,
        "أذكار الصباح",
        "اضغط لفتح الأذكار",
        null,
        "noorvia://azkar/morning",
      ],
      [
        322_378,
        "sunrise",
        "sunrise",
        "الشروق — انتهى وقت صلاة الفجر",
        "مكة المكرمة، ٦:٤١ ص",
        null,
        null,
      ],
      [
        322_369,
        "adhan",
        "dhuhr",
        "حان الآن وقت صلاة الظهر",
        "مكة المكرمة، ١٢:٣٣ م",
        "bundled:nabawi",
        null,
      ],
      // days − 2 = index 0: the refresh alarm half an hour after this day's Dhuhr
      [
        322_379,
        "refresh",
        null,
        "افتح تطبيق نورفيا لتحديث المواقيت",
        "جدول التنبيهات ينتهي خلال يوم. افتح التطبيق مرة ليتجدد تلقائياً.",
        null,
        null,
      ],
      [
        322_375,
        "reminder",
        "asr",
        "بقي ١٠ دقائق على صلاة العصر",
        "مكة المكرمة، الأذان ٣:٥٥ م",
        null,
        null,
      ],
      [
        322_370,
        "adhan",
        "asr",
        "حان الآن وقت صلاة العصر",
        "مكة المكرمة، ٣:٥٥ م",
        "bundled:nabawi-short",
        null,
      ],
      [
        322_381,
        "azkar",
        null,
        "أذكار المساء",
        "اضغط لفتح الأذكار",
        null,
        "noorvia://azkar/evening",
      ],
      [
        322_371,
        "notification",
        "maghrib",
        "حان الآن وقت صلاة المغرب",
        "مكة المكرمة، ٦:٢٥ م",
        null,
        null,
      ],
      [
        322_372,
        "adhan",
        "isha",
        "حان الآن وقت صلاة العشاء",
        "مكة المكرمة، ٨:٢٥ م",
        "bundled:nabawi",
        null,
      ],
    ]);
    const times = computeDayTimes(MARCH_1, c);
    const byId = new Map(alarms.map((a) => [a.id, a]));
    expect(byId.get(322_368)!.triggerAt).toBe(times.fajr);
    expect(byId.get(322_380)!.triggerAt).toBe(times.fajr + 20 * 60_000);
    expect(byId.get(322_375)!.triggerAt).toBe(times.asr - 10 * 60_000);
    expect(byId.get(322_381)!.triggerAt).toBe(times.asr + 20 * 60_000);
    expect(byId.get(322_379)!.triggerAt).toBe(times.dhuhr + 30 * 60_000);
    // the wire form carries no link on anything but the adhkar alarms
    expect(alarms.filter((a) => "url" in a).map((a) => a.kind)).toEqual([
      "azkar",
      "azkar",
      "azkar",
      "azkar",
    ]);
  });

  it("covers seven days with unique ids and puts the refresh on the sixth day", () => {
    const alarms = buildAlarms(makkahMidnight(MARCH_1), MARCH_1, context());
    expect(alarms).toHaveLength(7 * 5 + 1);
    expect(new Set(alarms.map((a) => a.id)).size).toBe(alarms.length);
    expect(alarms.map((a) => a.triggerAt)).toEqual(
      [...alarms.map((a) => a.triggerAt)].sort((a, b) => a - b),
    );
    const refresh = alarms.filter((a) => a.kind === "refresh");
    const march6 = { year: 2025, month: 3, day: 6 };
    expect(refresh).toEqual([expect.objectContaining({ id: 322_459 })]);
    expect(refresh[0].triggerAt).toBe(computeDayTimes(march6, context()).dhuhr + 1_800_000);
  });

  it("names the Friday noon prayer in both numeral systems", () => {
    const alerts = { prayers: prayers({ dhuhr: { reminderMinutes: 10 } }) };
    const titles = (numerals: "arab" | "latn") =>
      buildAlarms(makkahMidnight(FRIDAY), FRIDAY, context(alerts, { days: 1, numerals }))
        .filter((a) => a.event === "dhuhr")
        .map((a) => [a.title, a.body]);
    expect(titles("arab")).toEqual([
      ["بقي ١٠ دقائق على صلاة الجمعة", "مكة المكرمة، الأذان ١٢:٣٢ م"],
      ["حان الآن وقت صلاة الجمعة", "مكة المكرمة، ١٢:٣٢ م"],
    ]);
    expect(titles("latn")).toEqual([
      ["بقي 10 دقائق على صلاة الجمعة", "مكة المكرمة، الأذان 12:32 م"],
      ["حان الآن وقت صلاة الجمعة", "مكة المكرمة، 12:32 م"],
    ]);
  });

  it("starts with tomorrow's Fajr at 23:00 after Isha", () => {
    const now = makkahMidnight(MARCH_1) + 23 * HOUR;
    const alarms = buildAlarms(now, MARCH_1, context());
    expect(alarms[0].id).toBe(alarmId({ year: 2025, month: 3, day: 2 }, ALARM_SLOTS["fajr:main"]));
    expect(alarms).toHaveLength(6 * 5 + 1);
  });

  it("drops a reminder already past while its prayer is still ahead", () => {
    const c = context({ prayers: prayers({ fajr: { reminderMinutes: 60 } }) }, { days: 2 });
    const fajr = computeDayTimes(MARCH_1, c).fajr;
    const ids = (now: number) =>
      buildAlarms(now, MARCH_1, c)
        .map((a) => a.id)
        .slice(0, 2);
    expect(ids(fajr - 61 * 60_000)).toEqual([322_373, 322_368]);
    expect(ids(fajr - 30 * 60_000)).toEqual([322_368, 322_369]);
    expect(buildAlarms(fajr - 30 * 60_000, MARCH_1, c)[0].triggerAt).toBe(fajr);
  });

  it("treats a stored entry without reminderMinutes as having no reminder", () => {
    const c = context(
      { prayers: prayers({ fajr: { mode: "short", reminderMinutes: undefined } }) },
      { days: 2 },
    );
    const kinds = buildAlarms(makkahMidnight(MARCH_1), MARCH_1, c).map((a) => a.kind);
    expect(kinds).not.toContain("reminder");
    expect(kinds).toHaveLength(2 * 5 + 1);
  });

  it.each([
    ["alerts switched off", { enabled: false, sunrise: true, azkarMorning: true }],
    ["every prayer off and no extras", { prayers: ALL_OFF }],
  ])("gives an empty list without a refresh alarm: %s", (_, alerts) => {
    expect(buildAlarms(makkahMidnight(MARCH_1), MARCH_1, context(alerts))).toEqual([]);
  });

  it("keeps the building order of alarms at the same instant", () => {
    // sunrise moved to Fajr + 20 minutes, the instant of the morning adhkar built before it
    const base = context({ prayers: ALL_OFF, sunrise: true, azkarMorning: true }, { days: 2 });
    const t = computeDayTimes(MARCH_1, base);
    const shift = (t.fajr + 20 * 60_000 - t.sunrise) / 60_000;
    const c = {
      ...base,
      settings: { ...base.settings, adjustments: { ...base.settings.adjustments, sunrise: shift } },
    };
    const alarms = buildAlarms(makkahMidnight(MARCH_1), MARCH_1, c).slice(0, 2);
    expect(alarms[0].triggerAt).toBe(alarms[1].triggerAt);
    expect(alarms.map((a) => a.kind)).toEqual(["azkar", "sunrise"]);
  });

  const file: SoundChoice = { kind: "file", uri: "/home/u/adhan.mp3", name: "adhan.mp3" };
  const velmora: SoundChoice = { kind: "bundled", id: "velmora", name: "" };
  const sounds = (patch: Partial<AlertSettings["adhanSounds"]>) => ({
    adhanSounds: { ...DEFAULT_SETTINGS.alerts.adhanSounds, ...patch },
  });
  it.each<[string, Partial<AlertSettings>, string, string | null]>([
    [
      "short, no short sound, file adhan",
      { ...sounds({ dhuhr: file }), prayers: prayers({ dhuhr: { mode: "short" } }) },
      "dhuhr",
      "bundled:nabawi-short",
    ],
    ["adhan with the system sound", sounds({ dhuhr: { kind: "system" } }), "dhuhr", null],
    ["Fajr by default", {}, "fajr", "bundled:nabawi"],
    ["others by default", {}, "isha", "bundled:nabawi"],
    [
      "each prayer its own recording",
      sounds({ asr: file, isha: velmora }),
      "asr",
      "/home/u/adhan.mp3",
    ],
    ["another prayer's choice is not taken", sounds({ asr: file }), "maghrib", "bundled:nabawi"],
    [
      "short Fajr uses the Fajr sound's short version",
      { ...sounds({ fajr: velmora }), prayers: prayers({ fajr: { mode: "short" } }) },
      "fajr",
      "bundled:velmora-short",
    ],
    [
      "short with its own short sound",
      { shortSound: velmora, prayers: prayers({ fajr: { mode: "short" } }) },
      "fajr",
      "bundled:velmora-short",
    ],
    ["notification", { prayers: prayers({ asr: { mode: "notification" } }) }, "asr", null],
  ])("sound reference: %s", (_, alerts, event, sound) => {
    const alarm = buildAlarms(makkahMidnight(MARCH_1), MARCH_1, context(alerts, { days: 1 })).find(
      (a) => a.event === event,
    );
    expect(alarm?.sound).toBe(sound);
  });
});

describe("a quiet day", () => {
  it("turns that day's adhans, full and short, into notifications without sound; its reminders and the next day stay", () => {
    const c = context(
      { prayers: prayers({ asr: { mode: "short", reminderMinutes: 10 } }) },
      { days: 2, quietDay: "2025-03-01" },
    );
    const alarms = buildAlarms(makkahMidnight(MARCH_1), MARCH_1, c);
    const secondDay = makkahMidnight({ ...MARCH_1, day: 2 });
    const prayerAlarms = (day: 1 | 2) =>
      alarms
        .filter((a) => a.kind === "adhan" || a.kind === "notification")
        .filter((a) => a.triggerAt < secondDay === (day === 1))
        .map((a) => [a.event, a.kind, a.sound]);
    const five = ["fajr", "dhuhr", "asr", "maghrib", "isha"];
    expect(prayerAlarms(1)).toEqual(five.map((p) => [p, "notification", null]));
    expect(prayerAlarms(2)).toEqual(
      five.map((p) => [p, "adhan", p === "asr" ? "bundled:nabawi-short" : "bundled:nabawi"]),
    );
    expect(alarms.filter((a) => a.kind === "reminder")).toHaveLength(2);
  });
});

describe("trayTooltipText", () => {
  const placed: Settings = { ...DEFAULT_SETTINGS, location: MAKKAH };
  const asr = computeDayTimes(FRIDAY, context()).asr;
  const dhuhr = computeDayTimes(FRIDAY, context()).dhuhr;
  const before = asr - (HOUR + 2 * 60_000 + 59_000);

  it.each<[string, Settings, { event: "asr" | "dhuhr"; time: number } | undefined, number, string]>(
    [
      ["no city", DEFAULT_SETTINGS, { event: "asr", time: asr }, before, "نورفيا — اختر مدينتك"],
      ["no next entry", placed, undefined, before, "نورفيا"],
      [
        "seconds cut, not rounded",
        placed,
        { event: "asr", time: asr },
        before,
        "نورفيا — العصر ٣:٥٥ م (بعد ٠١:٠٢)",
      ],
      [
        "Friday noon is plain Dhuhr, Latin 24-hour",
        { ...placed, numerals: "latn", clock: "24h" },
        { event: "dhuhr", time: dhuhr },
        dhuhr - 30 * 60_000,
        "نورفيا — الظهر 12:32 (بعد 00:30)",
      ],
    ],
  )("%s", (_, settings, next, now, text) => {
    expect(trayTooltipText(next, settings, now)).toBe(text);
  });
});
