// The home screen's rules, kept apart from the component so they run without a page.
import {
  buildTimeline,
  computeDay,
  prayerStatus,
  type DayContext,
  type DayTimes,
  type HighLatitudeUse,
  type PrayerEvent,
  type PrayerName,
  type PrayerStatus,
  type TimelineEntry,
} from "../../prayer/day_times";
import { toHijri, type HijriDate } from "../../prayer/hijri";
import { MethodCatalogue, resolveMethodId } from "../../prayer/methods";
import {
  civilWeekday,
  sameCivilDate,
  zonedCivilDate,
  type CivilDate,
  type Instant,
} from "../../prayer/time";
import type { SavedLocation, Settings } from "./settings";

/** The place whose dates and colours the home screen follows until a city is chosen. */
export const DEFAULT_LOCATION: SavedLocation = {
  cityId: "makkah",
  name: "مكة المكرمة",
  latitude: 21.4225,
  longitude: 39.8262,
  country: "SA",
  timeZone: "Asia/Riyadh",
};

export interface ThemeColours {
  /** top to bottom */
  sky: readonly [string, string, string, string];
  /** laid over a photograph, top to bottom */
  overlay: readonly [string, string, string];
  highlight: string;
}

export const THEMES: Readonly<Record<PrayerName, ThemeColours>> = {
  fajr: {
    sky: ["#1B2A5C", "#5A5FA8", "#E99A8B", "#FBD3A0"],
    overlay: ["rgba(27,42,92,0.55)", "rgba(27,42,92,0.1)", "rgba(27,42,92,0.75)"],
    highlight: "#FFD9A0",
  },
  dhuhr: {
    sky: ["#0F6FD1", "#3FA2EC", "#FFD27A", "#FF9E3D"],
    overlay: ["rgba(10,60,120,0.5)", "rgba(10,60,120,0.05)", "rgba(90,40,0,0.65)"],
    highlight: "#FFE08A",
  },
  asr: {
    sky: ["#3C7A89", "#7FB3B5", "#E6D3A3", "#D9A86C"],
    overlay: ["rgba(30,70,80,0.5)", "rgba(30,70,80,0.05)", "rgba(40,40,30,0.7)"],
    highlight: "#F6E2A8",
  },
  maghrib: {
    sky: ["#2B1B4F", "#8E3B6B", "#E8594A", "#FDB15C"],
    overlay: ["rgba(43,27,79,0.55)", "rgba(142,59,107,0.1)", "rgba(30,10,30,0.75)"],
    highlight: "#FFB37A",
  },
  isha: {
    sky: ["#050816", "#0D1533", "#1A2556", "#2A3570"],
    overlay: ["rgba(5,8,22,0.6)", "rgba(5,8,22,0.2)", "rgba(5,8,22,0.8)"],
    highlight: "#AFC3FF",
  },
};

/** Everything about the day that changes only with the date, the place or the calculation. */
export interface HomeDay {
  today: CivilDate;
  place: SavedLocation;
  weekday: number;
  times: DayTimes;
  /** what a high-latitude rule did to the day's Fajr and Isha; null when nothing */
  highLatitude: HighLatitudeUse | null;
  timeline: TimelineEntry[];
  hijri: HijriDate | null;
  methodName: string;
}

function computeHomeDay(today: CivilDate, place: SavedLocation, s: Settings): HomeDay {
  const context: DayContext = {
    coordinates: place,
    settings: s.calc,
    countryCode: place.country,
    hijriAdjustment: s.hijriAdjustment,
  };
  const methodId = resolveMethodId(s.calc, place.country);
  const { times, highLatitude } = computeDay(today, context);
  return {
    today,
    place,
    weekday: civilWeekday(today),
    times,
    highLatitude,
    timeline: buildTimeline(today, context),
    hijri: toHijri(today, s.hijriAdjustment),
    methodName: MethodCatalogue[methodId]?.name ?? methodId,
  };
}

export interface HomeMoment {
  day: HomeDay;
  status: PrayerStatus;
}

/**
 * The day and the status at an instant. The day is recomputed only when the civil date in the
 * place's zone, the place, the calculation settings or the Hijri adjustment change; a tick
 * costs a zone lookup and a scan of the three-day timeline.
 */
export function createHomeClock(): (now: Instant, s: Settings) => HomeMoment {
  let key = "";
  let day: HomeDay | undefined;
  return (now, s) => {
    const place = s.location ?? DEFAULT_LOCATION;
    const today = zonedCivilDate(now, place.timeZone);
    const nextKey = JSON.stringify([today, place, s.calc, s.hijriAdjustment]);
    if (!day || nextKey !== key) {
      key = nextKey;
      day = computeHomeDay(today, place, s);
    }
    return { day, status: prayerStatus(now, day.timeline) };
  };
}

/** Sunrise is not a prayer, so it is announced as the next time rather than the next prayer. */
export function nextEventLabel(event: PrayerEvent): string {
  return event === "sunrise" ? "الوقت القادم" : "الصلاة القادمة";
}

/** The weekday that names an entry: today's, or the following one for tomorrow's entries. */
export function entryWeekday(entry: TimelineEntry, day: HomeDay): number {
  return sameCivilDate(entry.date, day.today) ? day.weekday : (day.weekday + 1) % 7;
}

export interface MarkedRows {
  /** the row the heading names; none while the next prayer is tomorrow's Fajr */
  next: PrayerEvent | null;
  /** the period under way; none after midnight while yesterday's Isha is still current */
  current: PrayerEvent | null;
}

/** Which of today's rows the list marks, so that its strong mark is the heading's prayer. */
export function markedRows(status: PrayerStatus, day: HomeDay): MarkedRows {
  const onToday = (entry: TimelineEntry) =>
    sameCivilDate(entry.date, day.today) ? entry.event : null;
  return { next: onToday(status.next), current: onToday(status.current) };
}

/** Steps of the size a photograph is asked for, in device pixels, so that a window resized by a
 * few pixels keeps the picture it has. */
export const PHOTO_SIZE_STEP = 128;

/**
 * The photograph's address asking the program for it scaled to cover a box of the window's size
 * (device pixels, rounded up to a step). The web view keeps a shown image decoded at the size it
 * arrives in: the packaged photographs are 2,000 pixels high, 11 MB decoded, for a window that
 * draws a tenth of that.
 */
export function fittedPhotoUrl(asset: string, width: number, height: number, pixelRatio: number) {
  const side = (css: number) =>
    Math.max(1, Math.ceil((css * (pixelRatio || 1)) / PHOTO_SIZE_STEP)) * PHOTO_SIZE_STEP;
  return `${asset}?fit=${side(width)}x${side(height)}`;
}

/** CSS background of the page: the overlay over a photograph, or the sky alone. */
export function backgroundImage(colours: ThemeColours, photoUrl?: string | null): string {
  if (photoUrl) {
    return `linear-gradient(to bottom, ${colours.overlay.join(", ")}), url(${JSON.stringify(photoUrl)})`;
  }
  return `linear-gradient(to bottom, ${colours.sky.join(", ")})`;
}

/**
 * Milliseconds from `now` to just past the next whole `period` of the clock. Prayer times fall
 * on whole minutes and what is shown of the time left is cut, not rounded, so a countdown's
 * text changes one millisecond after each whole second (or minute); a wake right on the
 * boundary would show the old text for the whole period.
 */
export function delayPastNext(now: Instant, period: number): number {
  return ((period - (now % period)) % period) + 1;
}
