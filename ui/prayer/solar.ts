import { floorMod, toDegrees, toRadians, wrap180, wrap360 } from "./angles";
import { isLeapYear, shiftSeconds, type CivilDate, type Instant } from "./time";

export interface Coordinates {
  /** degrees, north positive */
  latitude: number;
  /** degrees, east positive */
  longitude: number;
}

export type Shafaq = "general" | "ahmer" | "abyad";

/** Julian day of a Gregorian date plus hours of UT; every division truncates towards zero. */
export function julianDay(year: number, month: number, day: number, hours = 0): number {
  const y = month > 2 ? year : year - 1;
  const m = month > 2 ? month : month + 12;
  const d = day + hours / 24;
  const a = Math.trunc(y / 100);
  const b = Math.trunc(2 - a + Math.trunc(a / 4));
  return Math.trunc(365.25 * (y + 4716)) + Math.trunc(30.6001 * (m + 1)) + d + b - 1524.5;
}

export function julianCentury(julianDay: number): number {
  return (julianDay - 2451545) / 36525;
}

export function meanSolarLongitude(T: number): number {
  return wrap360(280.4664567 + 36000.76983 * T + 0.0003032 * T * T);
}

export function meanLunarLongitude(T: number): number {
  return wrap360(218.3165 + 481267.8813 * T);
}

export function ascendingLunarNodeLongitude(T: number): number {
  return wrap360(125.04452 - 1934.136261 * T + 0.0020708 * T * T + (T * T * T) / 450000);
}

export function meanSolarAnomaly(T: number): number {
  return wrap360(357.52911 + 35999.05029 * T - 0.0001537 * T * T);
}

/** Equation of the centre; the sines of 2M and 3M come from the sine and cosine of M. */
export function solarEquationOfTheCenter(T: number, M: number): number {
  const m = toRadians(M);
  const sinM = Math.sin(m);
  const cosM = Math.cos(m);
  const sin2M = 2 * sinM * cosM;
  const sin3M = sinM * (3 - 4 * sinM * sinM);
  return (
    (1.914602 - 0.004817 * T - 0.000014 * T * T) * sinM +
    (0.019993 - 0.000101 * T) * sin2M +
    0.000289 * sin3M
  );
}

export function apparentSolarLongitude(T: number, L0: number): number {
  const C = solarEquationOfTheCenter(T, meanSolarAnomaly(T));
  return wrap360(L0 + C - 0.00569 - 0.00478 * Math.sin(toRadians(125.04 - 1934.136 * T)));
}

export function meanObliquityOfTheEcliptic(T: number): number {
  return 23.439291 - 0.013004167 * T - 0.0000001639 * T * T + 0.0000005036 * T * T * T;
}

export function apparentObliquityOfTheEcliptic(T: number, meanObliquity: number): number {
  return meanObliquity + 0.00256 * Math.cos(toRadians(125.04 - 1934.136 * T));
}

export function meanSiderealTime(T: number): number {
  const JD = T * 36525 + 2451545;
  return wrap360(
    280.46061837 + 360.98564736629 * (JD - 2451545) + 0.000387933 * T * T - (T * T * T) / 38710000,
  );
}

/** Nutation in longitude and in obliquity, in degrees. */
export interface Nutation {
  longitude: number;
  obliquity: number;
}

/**
 * Both nutations from the mean longitudes of the sun and the moon and the longitude of the
 * moon's ascending node (degrees); the terms in 2Ω come from the sine and cosine of Ω.
 */
export function nutation(L0: number, Lp: number, omega: number): Nutation {
  const o = toRadians(omega);
  const sinOmega = Math.sin(o);
  const cosOmega = Math.cos(o);
  const twoL0 = 2 * toRadians(L0);
  const twoLp = 2 * toRadians(Lp);
  return {
    longitude:
      (-17.2 / 3600) * sinOmega -
      (1.32 / 3600) * Math.sin(twoL0) -
      (0.23 / 3600) * Math.sin(twoLp) +
      (0.21 / 3600) * (2 * sinOmega * cosOmega),
    obliquity:
      (9.2 / 3600) * cosOmega +
      (0.57 / 3600) * Math.cos(twoL0) +
      (0.1 / 3600) * Math.cos(twoLp) -
      (0.09 / 3600) * (cosOmega * cosOmega - sinOmega * sinOmega),
  };
}

/** Three-point interpolation: y2 is the day's value, y1 and y3 its neighbours, n a day fraction. */
export function interpolate(y2: number, y1: number, y3: number, n: number): number {
  const a = y2 - y1;
  const b = y3 - y2;
  const c = b - a;
  return y2 + (n / 2) * (a + b + n * c);
}

/** As `interpolate`, with differences taken modulo 360 so right ascension crosses 0° smoothly. */
export function interpolateAngles(y2: number, y1: number, y3: number, n: number): number {
  const a = wrap360(y2 - y1);
  const b = wrap360(y3 - y2);
  const c = b - a;
  return y2 + (n / 2) * (a + b + n * c);
}

/**
 * Transit as a fraction of the UT day, kept within half a day of the local mean noon of the
 * civil date asked for, so places near the date line get their own day's noon.
 */
export function approximateTransit(
  longitude: number,
  siderealTime: number,
  rightAscension: number,
): number {
  const m0 = floorMod((rightAscension - longitude - siderealTime) / 360, 1);
  const localNoon = floorMod((12 - longitude / 15) / 24, 1);
  if (m0 - localNoon > 0.5) return m0 - 1;
  if (localNoon - m0 > 0.5) return m0 + 1;
  return m0;
}

/** The sun's place for one Julian day. */
export class SolarPosition {
  readonly declination: number;
  readonly rightAscension: number;
  readonly apparentSiderealTime: number;

  constructor(julianDay: number) {
    const T = julianCentury(julianDay);
    const L0 = meanSolarLongitude(T);
    const lambda = toRadians(apparentSolarLongitude(T, L0));
    const epsilon0 = meanObliquityOfTheEcliptic(T);
    const epsilon = toRadians(apparentObliquityOfTheEcliptic(T, epsilon0));
    const { longitude: dPsi, obliquity: dEpsilon } = nutation(
      L0,
      meanLunarLongitude(T),
      ascendingLunarNodeLongitude(T),
    );
    const sinLambda = Math.sin(lambda);
    this.declination = toDegrees(Math.asin(Math.sin(epsilon) * sinLambda));
    this.rightAscension = wrap360(
      toDegrees(Math.atan2(Math.cos(epsilon) * sinLambda, Math.cos(lambda))),
    );
    this.apparentSiderealTime =
      meanSiderealTime(T) + (dPsi * 3600 * Math.cos(toRadians(epsilon0 + dEpsilon))) / 3600;
  }
}

/** What every crossing of one day at one place works from. */
interface SunOverPlace {
  /** the sun on the day before, the day and the day after */
  previous: SolarPosition;
  day: SolarPosition;
  next: SolarPosition;
  /** the transit as a fraction of the UT day, before correction */
  approxTransit: number;
  longitude: number;
  sinLatitude: number;
  cosLatitude: number;
}

// Local hour angle in degrees, unwrapped, at the day fraction m, with the right ascension
// interpolated to m.
function localHourAngle(sun: SunOverPlace, m: number): number {
  const theta = wrap360(sun.day.apparentSiderealTime + 360.985647 * m);
  const alpha = wrap360(
    interpolateAngles(
      sun.day.rightAscension,
      sun.previous.rightAscension,
      sun.next.rightAscension,
      m,
    ),
  );
  return theta + sun.longitude - alpha;
}

/** Hour value of the transit. */
function correctedTransit(sun: SunOverPlace): number {
  const m0 = sun.approxTransit;
  const H = wrap180(localHourAngle(sun, m0));
  return (m0 + H / -360) * 24;
}

/** Hour value at which the sun stands at altitude h0 before or after the transit; NaN if never. */
function hourValueAtAltitude(sun: SunOverPlace, h0: number, afterTransit: boolean): number {
  const { sinLatitude: sinPhi, cosLatitude: cosPhi } = sun;
  const m0 = sun.approxTransit;
  const delta2 = toRadians(sun.day.declination);
  const sinH0 = Math.sin(toRadians(h0));
  const quotient = (sinH0 - sinPhi * Math.sin(delta2)) / (cosPhi * Math.cos(delta2));
  if (!(quotient >= -1 && quotient <= 1)) return Number.NaN;
  const H0 = toDegrees(Math.acos(quotient));
  const m = afterTransit ? m0 + H0 / 360 : m0 - H0 / 360;
  const delta = toRadians(
    interpolate(sun.day.declination, sun.previous.declination, sun.next.declination, m),
  );
  const H = toRadians(localHourAngle(sun, m));
  const cosDelta = Math.cos(delta);
  const h = toDegrees(Math.asin(sinPhi * Math.sin(delta) + cosPhi * cosDelta * Math.cos(H)));
  const dm = (h - h0) / (360 * cosDelta * cosPhi * Math.sin(H));
  return (m + dm) * 24;
}

/** Altitude of the sun's upper limb at rising and setting, refraction included. */
const SUNRISE_ALTITUDE = -50 / 60;

/** The sun's daily events at one place on one civil date, as hour values after 00:00 UT. */
export class SolarTime {
  readonly approxTransit: number;
  readonly transit: number;
  private readonly latitude: number;
  private readonly sun: SunOverPlace;
  // Sunrise and sunset on first use: the calculator needs only the sunrise of the next day.
  private sunriseValue: number | undefined;
  private sunsetValue: number | undefined;

  /**
   * `positions` may pass the positions of the day before, the day and the day after when the
   * caller already has them (they depend on the date alone, not on the place).
   */
  constructor(
    date: CivilDate,
    coordinates: Coordinates,
    positions?: readonly [SolarPosition, SolarPosition, SolarPosition],
  ) {
    let previous: SolarPosition, day: SolarPosition, next: SolarPosition;
    if (positions) {
      [previous, day, next] = positions;
    } else {
      const jd = julianDay(date.year, date.month, date.day, 0);
      previous = new SolarPosition(jd - 1);
      day = new SolarPosition(jd);
      next = new SolarPosition(jd + 1);
    }
    const { latitude, longitude } = coordinates;
    const phi = toRadians(latitude);
    this.latitude = latitude;
    this.approxTransit = approximateTransit(
      longitude,
      day.apparentSiderealTime,
      day.rightAscension,
    );
    this.sun = {
      previous,
      day,
      next,
      approxTransit: this.approxTransit,
      longitude,
      sinLatitude: Math.sin(phi),
      cosLatitude: Math.cos(phi),
    };
    this.transit = correctedTransit(this.sun);
  }

  get sunrise(): number {
    return (this.sunriseValue ??= this.hourAngle(SUNRISE_ALTITUDE, false));
  }

  get sunset(): number {
    return (this.sunsetValue ??= this.hourAngle(SUNRISE_ALTITUDE, true));
  }

  /** Hour value at which the sun's altitude is `angle` (negative below the horizon). */
  hourAngle(angle: number, afterTransit: boolean): number {
    return hourValueAtAltitude(this.sun, angle, afterTransit);
  }

  /** Hour value when a shadow is `shadowLength` times the object's height plus its noon shadow. */
  afternoon(shadowLength: number): number {
    const tangent = Math.abs(this.latitude - this.sun.day.declination);
    const inverse = shadowLength + Math.tan(toRadians(tangent));
    const angle = toDegrees(Math.atan(1 / inverse));
    return this.hourAngle(angle, true);
  }
}

/** Days counted from the winter solstice of the hemisphere, on the calendar of `year`. */
export function daysSinceSolstice(dayOfYear: number, year: number, latitude: number): number {
  const daysInYear = isLeapYear(year) ? 366 : 365;
  if (latitude >= 0) {
    const n = dayOfYear + 10;
    return n >= daysInYear ? n - daysInYear : n;
  }
  const n = dayOfYear - (isLeapYear(year) ? 173 : 172);
  return n < 0 ? n + daysInYear : n;
}

/** Piecewise-linear seasonal curve in minutes through the values A, B, C, D. */
function seasonalMinutes(a: number, b: number, c: number, d: number, n: number): number {
  if (n < 91) return a + ((b - a) / 91) * n;
  if (n < 137) return b + ((c - b) / 46) * (n - 91);
  if (n < 183) return c + ((d - c) / 46) * (n - 137);
  if (n < 229) return d + ((c - d) / 46) * (n - 183);
  if (n < 275) return c + ((b - c) / 46) * (n - 229);
  return b + ((a - b) / 91) * (n - 275);
}

/** Nearest whole number with halves towards +∞ (-90.5 gives -90). */
function roundHalfUp(x: number): number {
  return Math.floor(x + 0.5);
}

export function seasonAdjustedMorningTwilight(
  latitude: number,
  dayOfYear: number,
  year: number,
  sunrise: Instant,
): Instant {
  const L = Math.abs(latitude);
  const minutes = seasonalMinutes(
    75 + (28.65 / 55) * L,
    75 + (19.44 / 55) * L,
    75 + (32.74 / 55) * L,
    75 + (48.1 / 55) * L,
    daysSinceSolstice(dayOfYear, year, latitude),
  );
  return shiftSeconds(sunrise, roundHalfUp(minutes * -60));
}

export function seasonAdjustedEveningTwilight(
  latitude: number,
  dayOfYear: number,
  year: number,
  sunset: Instant,
  shafaq: Shafaq,
): Instant {
  const L = Math.abs(latitude);
  const n = daysSinceSolstice(dayOfYear, year, latitude);
  let minutes: number;
  if (shafaq === "ahmer") {
    minutes = seasonalMinutes(
      62 + (17.4 / 55) * L,
      62 - (7.16 / 55) * L,
      62 + (5.12 / 55) * L,
      62 + (19.44 / 55) * L,
      n,
    );
  } else if (shafaq === "abyad") {
    minutes = seasonalMinutes(
      75 + (25.6 / 55) * L,
      75 + (7.16 / 55) * L,
      75 + (36.84 / 55) * L,
      75 + (81.84 / 55) * L,
      n,
    );
  } else {
    minutes = seasonalMinutes(
      75 + (25.6 / 55) * L,
      75 + (2.05 / 55) * L,
      75 - (9.21 / 55) * L,
      75 + (6.14 / 55) * L,
      n,
    );
  }
  return shiftSeconds(sunset, roundHalfUp(minutes * 60));
}
