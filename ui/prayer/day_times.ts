import {
  DailyPrayerTimes,
  recommendedRule,
  type HighLatitudeRule,
  type HighLatitudeUse,
  type PrayerAdjustments,
} from "./calculator";
import { PRAYER_EVENTS, type PrayerEvent, type PrayerName } from "./events";
import { isRamadan } from "./hijri";
import { MethodCatalogue, resolveMethodId } from "./methods";
import type { Coordinates } from "./solar";
import { addCivilDays, type CivilDate, type Instant } from "./time";

export type { HighLatitudeUse } from "./calculator";
export { FIVE_PRAYERS, PRAYER_EVENTS, type PrayerEvent, type PrayerName } from "./events";

/** The calculation settings as stored; values come from storage, so they are read defensively. */
export interface CalcSettings {
  /** "auto" or a catalogue id */
  method: string;
  /** "shafi" or "hanafi" */
  madhab: string;
  /** "auto" or a high-latitude rule */
  highLatitudeRule: string;
  adjustments: PrayerAdjustments;
  ramadanIshaExtension: boolean;
}

/** The settings a user starts with: the place's own method, no adjustments. */
export const DEFAULT_CALC_SETTINGS: CalcSettings = {
  method: "auto",
  madhab: "shafi",
  highLatitudeRule: "auto",
  adjustments: { fajr: 0, sunrise: 0, dhuhr: 0, asr: 0, maghrib: 0, isha: 0 },
  ramadanIshaExtension: true,
};

export interface DayContext {
  coordinates: Coordinates;
  settings: CalcSettings;
  /** ISO 3166-1 alpha-2; absent means the default method */
  countryCode?: string | null;
  /** whole days moved before the Hijri conversion; absent means 0 */
  hijriAdjustment?: number | null;
}

export type DayTimes = Record<PrayerEvent, Instant>;

/** A day's times and what a high-latitude rule had to do with them (null: nothing). */
export interface DayResult {
  times: DayTimes;
  highLatitude: HighLatitudeUse | null;
}

export interface TimelineEntry {
  event: PrayerEvent;
  time: Instant;
  /** the civil date whose calculation produced the entry */
  date: CivilDate;
}

export interface PrayerStatus {
  current: TimelineEntry;
  next: TimelineEntry;
  theme: PrayerName;
}

const RAMADAN_ISHA_INTERVAL = 120;

const HIGH_LATITUDE_RULES: readonly string[] = [
  "middleofthenight",
  "seventhofthenight",
  "twilightangle",
] satisfies readonly HighLatitudeRule[];

export function isHighLatitudeRule(value: unknown): value is HighLatitudeRule {
  return typeof value === "string" && HIGH_LATITUDE_RULES.includes(value);
}

function minutes(value: unknown): number {
  return typeof value === "number" && Number.isFinite(value) ? value : 0;
}

/**
 * The six event instants of a civil date at a place. The parameters are built afresh on every
 * call. A stored high-latitude rule outside the known ones is read as "auto", so a damaged
 * record still yields times instead of failing.
 */
export function computeDayTimes(date: CivilDate, ctx: DayContext): DayTimes {
  return computeDay(date, ctx).times;
}

/** `computeDayTimes` with the note of the high-latitude rule the day needed, if any. */
export function computeDay(date: CivilDate, ctx: DayContext): DayResult {
  const { settings, coordinates } = ctx;
  const p = MethodCatalogue[resolveMethodId(settings, ctx.countryCode)].params();
  p.madhab = settings.madhab === "hanafi" ? "hanafi" : "shafi";
  p.highLatitudeRule = isHighLatitudeRule(settings.highLatitudeRule)
    ? settings.highLatitudeRule
    : recommendedRule(coordinates);
  const adjustments = settings.adjustments ?? {};
  p.adjustments = {
    fajr: minutes(adjustments.fajr),
    sunrise: minutes(adjustments.sunrise),
    dhuhr: minutes(adjustments.dhuhr),
    asr: minutes(adjustments.asr),
    maghrib: minutes(adjustments.maghrib),
    isha: minutes(adjustments.isha),
  };
  if (
    settings.ramadanIshaExtension &&
    p.ishaInterval > 0 &&
    isRamadan(date, ctx.hijriAdjustment ?? 0)
  ) {
    p.ishaInterval = RAMADAN_ISHA_INTERVAL;
  }
  const t = new DailyPrayerTimes(coordinates, date, p);
  const times = {
    fajr: t.fajr,
    sunrise: t.sunrise,
    dhuhr: t.dhuhr,
    asr: t.asr,
    maghrib: t.maghrib,
    isha: t.isha,
  };
  return { times, highLatitude: t.highLatitude };
}

/** The existing events of the day before, the day and the day after, in time order. */
export function buildTimeline(date: CivilDate, ctx: DayContext): TimelineEntry[] {
  const entries: TimelineEntry[] = [];
  for (let offset = -1; offset <= 1; offset++) {
    const day = addCivilDays(date, offset);
    const times = computeDayTimes(day, ctx);
    for (const event of PRAYER_EVENTS) {
      const time = times[event];
      if (!Number.isNaN(time)) entries.push({ event, time, date: day });
    }
  }
  // Array.prototype.sort is stable, so equal times keep their day and event order.
  return entries.sort((a, b) => a.time - b.time);
}

export const OUTSIDE_TIMELINE_ERROR = "prayerStatus: now is outside the timeline range";

/** The current event (the last at or before now), the next one, and the screen's theme. */
export function prayerStatus(now: Instant, timeline: readonly TimelineEntry[]): PrayerStatus {
  let index = -1;
  while (index + 1 < timeline.length && timeline[index + 1].time <= now) index++;
  if (index < 0 || index === timeline.length - 1) throw new Error(OUTSIDE_TIMELINE_ERROR);
  const current = timeline[index];
  return {
    current,
    next: timeline[index + 1],
    theme: current.event === "sunrise" ? "dhuhr" : current.event,
  };
}
