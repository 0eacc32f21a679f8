// Turns settings and prayer times into the complete alarm list the native core fires on its
// own. Pure: everything it needs arrives as arguments.
import { floorMod } from "../../prayer/angles";
import {
  computeDayTimes,
  FIVE_PRAYERS,
  type DayContext,
  type DayTimes,
  type PrayerName,
} from "../../prayer/day_times";
import { countPhrase, MINUTES } from "../../prayer/counted";
import type { PrayerEvent } from "../../prayer/events";
import {
  formatClockTime,
  formatCountdown,
  PART_SEPARATOR,
  prayerLabel,
  type ClockStyle,
  type Numerals,
} from "../../prayer/format";
import {
  addCivilDays,
  civilWeekday,
  epochDay,
  isValidDate,
  type CivilDate,
  type Instant,
} from "../../prayer/time";
import type { Alarm } from "../services/bridge";
import type { AlertSettings, PrayerMode, Settings, SoundChoice } from "./settings";
import { isoCivilDate } from "./quiet_day";
import type { SoundVariant } from "./sound_catalogue";

export const ALARM_SLOTS = {
  "fajr:main": 0,
  "dhuhr:main": 1,
  "asr:main": 2,
  "maghrib:main": 3,
  "isha:main": 4,
  "fajr:reminder": 5,
  "dhuhr:reminder": 6,
  "asr:reminder": 7,
  "maghrib:reminder": 8,
  "isha:reminder": 9,
  sunrise: 10,
  refresh: 11,
  "azkar:morning": 12,
  "azkar:evening": 13,
} as const;

export type AlarmSlot = keyof typeof ALARM_SLOTS;

export interface ScheduleContext extends DayContext {
  alerts: AlertSettings;
  placeName: string;
  timeZone: string;
  numerals: Numerals;
  clock: ClockStyle;
  /** 14 when absent; the application passes 7 */
  days?: number;
  /** The city's date ("YYYY-MM-DD") whose adhans are notifications only. */
  quietDay?: string | null;
  resolveSound: (choice: SoundChoice, variant: SoundVariant) => string | null;
}

const MINUTE_MS = 60_000;
const AZKAR_DELAY_MS = 20 * MINUTE_MS;
const REFRESH_DELAY_MS = 30 * MINUTE_MS;
const DEFAULT_DAYS = 14;

/** Stable across rebuilds, so the core can tell which alarms it has already fired. */
export function alarmId(date: CivilDate, slot: number): number {
  return floorMod(epochDay(date.year, date.month, date.day), 100_000) * 16 + slot;
}

export function minutesPhrase(n: number, numerals: Numerals = "arab"): string {
  return countPhrase(n, MINUTES, numerals);
}

function prayerSound(prayer: PrayerName, mode: PrayerMode, c: ScheduleContext): string | null {
  const { alerts } = c;
  const full = alerts.adhanSounds[prayer];
  if (mode === "adhan") return c.resolveSound(full, "full");
  if (mode === "short") return c.resolveSound(alerts.shortSound ?? full, "short");
  return null;
}

function dayAlarms(date: CivilDate, times: DayTimes, c: ScheduleContext): Alarm[] {
  const { alerts, placeName } = c;
  const weekday = civilWeekday(date);
  const clockText = (t: Instant) =>
    formatClockTime(t, { timeZone: c.timeZone, numerals: c.numerals, clock: c.clock });
  const made: Alarm[] = [];
  const quiet = c.quietDay === isoCivilDate(date);

  for (const prayer of FIVE_PRAYERS) {
    const alert = alerts.prayers[prayer];
    const time = times[prayer];
    if (!alert || alert.mode === "off" || !isValidDate(time)) continue;
    const label = prayerLabel(prayer, weekday);
    const timeText = clockText(time);
    const mode = quiet ? "notification" : alert.mode;
    made.push({
      id: alarmId(date, ALARM_SLOTS[`${prayer}:main`]),
      triggerAt: time,
      kind: mode === "notification" ? "notification" : "adhan",
      event: prayer,
      title: `حان الآن وقت صلاة ${label}`,
      body: placeName + PART_SEPARATOR + timeText,
      sound: prayerSound(prayer, mode, c),
      name: label,
    });
    // an entry from an older record may lack reminderMinutes: no reminder then
    const reminder = alert.reminderMinutes;
    if (reminder > 0) {
      made.push({
        id: alarmId(date, ALARM_SLOTS[`${prayer}:reminder`]),
        triggerAt: time - reminder * MINUTE_MS,
        kind: "reminder",
        event: prayer,
        title: `بقي ${minutesPhrase(reminder, c.numerals)} على صلاة ${label}`,
        body: `${placeName}${PART_SEPARATOR}الأذان ${timeText}`,
        sound: null,
      });
    }
  }

  const azkar = (slot: AlarmSlot, base: Instant, title: string, kind: string): Alarm => ({
    id: alarmId(date, ALARM_SLOTS[slot]),
    triggerAt: base + AZKAR_DELAY_MS,
    kind: "azkar",
    event: null,
    title,
    body: "اضغط لفتح الأذكار",
    sound: null,
    url: `noorvia://azkar/${kind}`,
  });
  if (alerts.azkarMorning && isValidDate(times.fajr)) {
    made.push(azkar("azkar:morning", times.fajr, "أذكار الصباح", "morning"));
  }
  if (alerts.azkarEvening && isValidDate(times.asr)) {
    made.push(azkar("azkar:evening", times.asr, "أذكار المساء", "evening"));
  }

  if (alerts.sunrise && isValidDate(times.sunrise)) {
    made.push({
      id: alarmId(date, ALARM_SLOTS.sunrise),
      triggerAt: times.sunrise,
      kind: "sunrise",
      event: "sunrise",
      title: "الشروق — انتهى وقت صلاة الفجر",
      body: placeName + PART_SEPARATOR + clockText(times.sunrise),
      sound: null,
    });
  }
  return made;
}

const byTriggerAt = (a: Alarm, b: Alarm) => a.triggerAt - b.triggerAt;

/**
 * Alarms of `days` days from `today` (and the day before's still to come), those after `now` only, sorted by time (stable, so equal
 * instants keep their building order), plus the refresh alarm that asks the user to open the
 * program the day before the list runs out.
 */
export function buildAlarms(now: Instant, today: CivilDate, c: ScheduleContext): Alarm[] {
  if (!c.alerts.enabled) return [];
  const days = c.days ?? DEFAULT_DAYS;
  const timesByDay: DayTimes[] = [];
  const made: Alarm[] = [];
  // From the day before: far north in summer its Isha (and that Isha's reminder) can still lie
  // after midnight, and a list rebuilt in between must keep it.
  for (let i = -1; i < days; i++) {
    const date = addCivilDays(today, i);
    const times = computeDayTimes(date, c);
    if (i >= 0) timesByDay[i] = times;
    made.push(...dayAlarms(date, times, c));
  }

  const alarms = made.filter((a) => a.triggerAt > now).sort(byTriggerAt);
  if (alarms.length === 0) return alarms;

  const refreshIndex = days - 2;
  const refreshDate = addCivilDays(today, refreshIndex);
  const refreshDhuhr = (timesByDay[refreshIndex] ?? computeDayTimes(refreshDate, c)).dhuhr;
  // a missing noon time would put a non-number on the wire and the core would refuse the list
  if (isValidDate(refreshDhuhr)) {
    alarms.push({
      id: alarmId(refreshDate, ALARM_SLOTS.refresh),
      triggerAt: refreshDhuhr + REFRESH_DELAY_MS,
      kind: "refresh",
      event: null,
      title: "افتح تطبيق نورفيا لتحديث المواقيت",
      body: "جدول التنبيهات ينتهي خلال يوم. افتح التطبيق مرة ليتجدد تلقائياً.",
      sound: null,
    });
    alarms.sort(byTriggerAt);
  }
  return alarms;
}

export interface NextPrayer {
  event: PrayerEvent;
  time: Instant;
}

/** The tray tooltip: the next event with its time and what is left, hours and minutes only. */
export function trayTooltipText(
  next: NextPrayer | undefined,
  settings: Settings,
  now: Instant,
): string {
  const { location } = settings;
  if (!location) return "نورفيا — اختر مدينتك";
  if (!next) return "نورفيا";
  const time = formatClockTime(next.time, {
    timeZone: location.timeZone,
    numerals: settings.numerals,
    clock: settings.clock,
  });
  const left = formatCountdown(next.time - now, settings.numerals).slice(0, -3);
  return `نورفيا — ${prayerLabel(next.event)} ${time} (بعد ${left})`;
}
