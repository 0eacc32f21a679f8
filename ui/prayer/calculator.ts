import type { PrayerEvent } from "./events";
import {
  SolarTime,
  seasonAdjustedEveningTwilight,
  seasonAdjustedMorningTwilight,
  julianDay,
  SolarPosition,
  type Coordinates,
  type Shafaq,
} from "./solar";
import {
  addCivilDays,
  dayOfYear,
  hourValueOnDate,
  roundToMinute,
  shiftMinutes,
  shiftSeconds,
  type CivilDate,
  type Instant,
  type Rounding,
} from "./time";

export type Madhab = "shafi" | "hanafi";

export type HighLatitudeRule = "middleofthenight" | "seventhofthenight" | "twilightangle";

/**
 * Which of a day's Fajr and Isha a high-latitude rule set, and by which rule. `seasonal` is the
 * Moonsighting method's own season curve standing in for a twilight the sun never reaches.
 */
export interface HighLatitudeUse {
  rule: HighLatitudeRule | "seasonal";
  fajr: boolean;
  isha: boolean;
  /** true when the sun did not reach a twilight angle that night at all */
  twilightUnreached: boolean;
}

export type PolarCircleResolution = "AqrabBalad" | "AqrabYaum" | "Unresolved";

/** Signed whole minutes per event; a missing entry counts as 0. */
export type PrayerAdjustments = Partial<Record<PrayerEvent, number>>;

/** The method name that switches on the seasonal Fajr and Isha rules. */
export const MOONSIGHTING_COMMITTEE = "MoonsightingCommittee";

export function shadowLength(madhab: Madhab): number {
  if (madhab === "shafi") return 1;
  if (madhab === "hanafi") return 2;
  throw new Error("Invalid Madhab");
}

export function recommendedRule(coordinates: Coordinates): HighLatitudeRule {
  return coordinates.latitude > 48 ? "seventhofthenight" : "middleofthenight";
}

function zeroAdjustments(): Record<PrayerEvent, number> {
  return { fajr: 0, sunrise: 0, dhuhr: 0, asr: 0, maghrib: 0, isha: 0 };
}

export class CalculationParameters {
  madhab: Madhab = "shafi";
  highLatitudeRule: HighLatitudeRule = "middleofthenight";
  adjustments: PrayerAdjustments = zeroAdjustments();
  methodAdjustments: PrayerAdjustments = zeroAdjustments();
  polarCircleResolution: PolarCircleResolution = "Unresolved";
  rounding: Rounding = "nearest";
  shafaq: Shafaq = "general";
  method: string;
  fajrAngle: number;
  ishaAngle: number;
  /** Minutes after sunset; when above 0, Isha ignores `ishaAngle`. */
  ishaInterval: number;
  /** When not 0, Maghrib may fall after sunset at this depression. */
  maghribAngle: number;

  constructor(method?: string, fajrAngle = 0, ishaAngle = 0, ishaInterval = 0, maghribAngle = 0) {
    this.method = method ?? "Other";
    this.fajrAngle = fajrAngle;
    this.ishaAngle = ishaAngle;
    this.ishaInterval = ishaInterval;
    this.maghribAngle = maghribAngle;
  }

  /** The fractions of the night that bound Fajr (before sunrise) and Isha (after sunset). */
  nightPortions(): { fajr: number; isha: number } {
    switch (this.highLatitudeRule) {
      case "middleofthenight":
        return { fajr: 1 / 2, isha: 1 / 2 };
      case "seventhofthenight":
        return { fajr: 1 / 7, isha: 1 / 7 };
      case "twilightangle":
        return { fajr: this.fajrAngle / 60, isha: this.ishaAngle / 60 };
      default:
        throw new Error(
          `Invalid high latitude rule found when attempting to compute night portions: ${String(this.highLatitudeRule)}`,
        );
    }
  }
}

function preset(
  method: string,
  fajrAngle: number,
  ishaAngle: number,
  ishaInterval: number,
  maghribAngle: number,
  methodAdjustments: PrayerAdjustments,
  rounding: Rounding = "nearest",
): CalculationParameters {
  const p = new CalculationParameters(method, fajrAngle, ishaAngle, ishaInterval, maghribAngle);
  p.methodAdjustments = { ...zeroAdjustments(), ...methodAdjustments };
  p.rounding = rounding;
  return p;
}

/** Factories of the named methods; each call gives a new record. */
export const MethodPresets = {
  MuslimWorldLeague: () => preset("MuslimWorldLeague", 18, 17, 0, 0, { dhuhr: 1 }),
  Egyptian: () => preset("Egyptian", 19.5, 17.5, 0, 0, { dhuhr: 1 }),
  Karachi: () => preset("Karachi", 18, 18, 0, 0, { dhuhr: 1 }),
  UmmAlQura: () => preset("UmmAlQura", 18.5, 0, 90, 0, {}),
  Dubai: () => preset("Dubai", 18.2, 18.2, 0, 0, { sunrise: -3, dhuhr: 3, asr: 3, maghrib: 3 }),
  MoonsightingCommittee: () =>
    preset(MOONSIGHTING_COMMITTEE, 18, 18, 0, 0, { dhuhr: 5, maghrib: 3 }),
  NorthAmerica: () => preset("NorthAmerica", 15, 15, 0, 0, { dhuhr: 1 }),
  Kuwait: () => preset("Kuwait", 18, 17.5, 0, 0, {}),
  Qatar: () => preset("Qatar", 18, 0, 90, 0, {}),
  Singapore: () => preset("Singapore", 20, 18, 0, 0, { dhuhr: 1 }, "up"),
  Tehran: () => preset("Tehran", 17.7, 14, 0, 4.5, {}),
  Turkey: () => preset("Turkey", 18, 17, 0, 0, { sunrise: -7, dhuhr: 5, asr: 4, maghrib: 7 }),
  Other: () => preset("Other", 0, 0, 0, 0, {}),
} as const satisfies Record<string, () => CalculationParameters>;

/** A day's SolarTime and the next day's, at one place. */
interface SolarPair {
  today: SolarTime;
  tomorrow: SolarTime;
}

function solarPair(date: CivilDate, coordinates: Coordinates): SolarPair {
  return {
    today: new SolarTime(date, coordinates),
    tomorrow: new SolarTime(addCivilDays(date, 1), coordinates),
  };
}

function hasSunriseAndSunset(s: SolarTime): boolean {
  return !Number.isNaN(s.sunrise) && !Number.isNaN(s.sunset);
}

function isUsablePair(pair: SolarPair): boolean {
  return hasSunriseAndSunset(pair.today) && hasSunriseAndSunset(pair.tomorrow);
}

/** The nearest date (up to half a year away) whose day and next day both see sunrise and sunset. */
function searchNearestDay(
  date: CivilDate,
  coordinates: Coordinates,
  unresolved: SolarPair,
): SolarPair {
  for (let distance = 1; distance <= 183; distance++) {
    for (const offset of [distance, -distance]) {
      const pair = solarPair(addCivilDays(date, offset), coordinates);
      if (isUsablePair(pair)) return pair;
    }
  }
  return unresolved;
}

/** The nearest latitude, in half-degree steps towards the equator, that sees sunrise and sunset. */
function searchNearestLatitude(
  date: CivilDate,
  coordinates: Coordinates,
  unresolved: SolarPair,
): SolarPair {
  const step = Math.sign(coordinates.latitude) * 0.5;
  for (let latitude = coordinates.latitude - step; ; latitude -= step) {
    const pair = solarPair(date, { latitude, longitude: coordinates.longitude });
    if (isUsablePair(pair)) return pair;
    // Written so that a latitude of NaN also ends the search.
    if (!(Math.abs(latitude) >= 65)) return unresolved;
  }
}

export function resolvePolarCircle(
  resolution: PolarCircleResolution,
  date: CivilDate,
  coordinates: Coordinates,
  unresolved: SolarPair = solarPair(date, coordinates),
): SolarPair {
  switch (resolution) {
    case "AqrabYaum":
      return searchNearestDay(date, coordinates, unresolved);
    case "AqrabBalad":
      return searchNearestLatitude(date, coordinates, unresolved);
    default:
      return unresolved;
  }
}

/** The prayer times of one civil date at one place; any time may be NONE. */
export class DailyPrayerTimes {
  readonly coordinates: Coordinates;
  readonly date: CivilDate;
  readonly calculationParameters: CalculationParameters;
  readonly fajr: Instant;
  readonly sunrise: Instant;
  readonly dhuhr: Instant;
  readonly asr: Instant;
  readonly sunset: Instant;
  readonly maghrib: Instant;
  readonly isha: Instant;
  /** null when Fajr and Isha both came from their twilight angle or interval */
  readonly highLatitude: HighLatitudeUse | null;

  constructor(coordinates: Coordinates, date: CivilDate, p: CalculationParameters) {
    this.coordinates = coordinates;
    this.date = date;
    this.calculationParameters = p;
    const latitude = coordinates.latitude;
    const tomorrowDate = addCivilDays(date, 1);

    // Today's and tomorrow's SolarTime share two of their three positions.
    const jd = julianDay(date.year, date.month, date.day);
    const before = new SolarPosition(jd - 1);
    const day = new SolarPosition(jd);
    const next = new SolarPosition(jd + 1);
    const afterNext = new SolarPosition(jd + 2);
    let today = new SolarTime(date, coordinates, [before, day, next]);
    let tomorrow = new SolarTime(tomorrowDate, coordinates, [day, next, afterNext]);

    let sunrise = hourValueOnDate(today.sunrise, date);
    let sunset = hourValueOnDate(today.sunset, date);
    let dhuhr = hourValueOnDate(today.transit, date);
    const polar = Number.isNaN(sunrise) || Number.isNaN(sunset) || Number.isNaN(tomorrow.sunrise);
    if (polar && p.polarCircleResolution !== "Unresolved") {
      ({ today, tomorrow } = resolvePolarCircle(p.polarCircleResolution, date, coordinates, {
        today,
        tomorrow,
      }));
      sunrise = hourValueOnDate(today.sunrise, date);
      sunset = hourValueOnDate(today.sunset, date);
      dhuhr = hourValueOnDate(today.transit, date);
    }

    const asr = hourValueOnDate(today.afternoon(shadowLength(p.madhab)), date);
    const tomorrowSunrise = hourValueOnDate(tomorrow.sunrise, tomorrowDate);
    const nightSeconds = (tomorrowSunrise - sunset) / 1000;
    const moonsighting = p.method === MOONSIGHTING_COMMITTEE;
    const seasonalHighLatitude = moonsighting && latitude >= 55;

    const angleFajr = hourValueOnDate(today.hourAngle(-p.fajrAngle, false), date);
    let fajr = seasonalHighLatitude ? shiftSeconds(sunrise, -nightSeconds / 7) : angleFajr;
    const fajrBound = moonsighting
      ? seasonAdjustedMorningTwilight(latitude, dayOfYear(date), date.year, sunrise)
      : shiftSeconds(sunrise, -p.nightPortions().fajr * nightSeconds);
    const fajrUnreached = Number.isNaN(angleFajr);
    const fajrBounded = Number.isNaN(fajr) || fajrBound > fajr;
    if (fajrBounded) fajr = fajrBound;

    let isha: Instant;
    let ishaUnreached = false;
    let ishaBounded = false;
    if (p.ishaInterval > 0) {
      isha = shiftMinutes(sunset, p.ishaInterval);
    } else {
      const angleIsha = hourValueOnDate(today.hourAngle(-p.ishaAngle, true), date);
      isha = seasonalHighLatitude ? shiftSeconds(sunset, nightSeconds / 7) : angleIsha;
      const ishaBound = moonsighting
        ? seasonAdjustedEveningTwilight(latitude, dayOfYear(date), date.year, sunset, p.shafaq)
        : shiftSeconds(sunset, p.nightPortions().isha * nightSeconds);
      ishaUnreached = Number.isNaN(angleIsha);
      ishaBounded = Number.isNaN(isha) || ishaBound < isha;
      if (ishaBounded) isha = ishaBound;
    }
    this.highLatitude = highLatitudeUse(p, {
      seasonalHighLatitude,
      // The bound is a time only when the night itself is known.
      known: !Number.isNaN(nightSeconds),
      fajr: fajrBounded,
      isha: ishaBounded,
      fajrUnreached,
      ishaUnreached,
    });

    let maghrib = sunset;
    if (p.maghribAngle !== 0) {
      const angleMaghrib = hourValueOnDate(today.hourAngle(-p.maghribAngle, true), date);
      if (sunset < angleMaghrib && isha > angleMaghrib) maghrib = angleMaghrib;
    }

    const finish = (time: Instant, event: PrayerEvent) =>
      roundToMinute(
        shiftMinutes(time, (p.adjustments[event] ?? 0) + (p.methodAdjustments[event] ?? 0)),
        p.rounding,
      );
    this.fajr = finish(fajr, "fajr");
    this.sunrise = finish(sunrise, "sunrise");
    this.dhuhr = finish(dhuhr, "dhuhr");
    this.asr = finish(asr, "asr");
    this.sunset = roundToMinute(sunset, p.rounding);
    this.maghrib = finish(maghrib, "maghrib");
    this.isha = finish(isha, "isha");
  }
}

interface BoundsTaken {
  seasonalHighLatitude: boolean;
  known: boolean;
  fajr: boolean;
  isha: boolean;
  fajrUnreached: boolean;
  ishaUnreached: boolean;
}

/**
 * What the day's Fajr and Isha owe to a high-latitude rule. Under the Moonsighting method the
 * season curve is the method's ordinary Fajr and Isha, so it counts only where the sun never
 * reaches the angle; above 55° that method takes a seventh of the night outright.
 */
function highLatitudeUse(p: CalculationParameters, taken: BoundsTaken): HighLatitudeUse | null {
  if (!taken.known) return null;
  const twilightUnreached = taken.fajrUnreached || taken.ishaUnreached;
  if (taken.seasonalHighLatitude) {
    return {
      rule: "seventhofthenight",
      fajr: true,
      isha: p.ishaInterval <= 0,
      twilightUnreached,
    };
  }
  const moonsighting = p.method === MOONSIGHTING_COMMITTEE;
  const fajr = moonsighting ? taken.fajrUnreached : taken.fajr;
  const isha = moonsighting ? taken.ishaUnreached : taken.isha;
  if (!fajr && !isha) return null;
  return {
    rule: moonsighting ? "seasonal" : p.highLatitudeRule,
    fajr,
    isha,
    twilightUnreached,
  };
}
