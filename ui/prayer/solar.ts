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

export function solarEquationOfTheCenter(T: number, M: number): number {
  const m = toRadians(M);
  return (
    (1.914602 - 0.004817 * T - 0.000014 * T * T) * Math.sin(m) +
    (0.019993 - 0.000101 * T) * Math.sin(2 * m) +
    0.000289 * Math.sin(3 * m)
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

export function nutationInLongitude(_T: number, L0: number, Lp: number, omega: number): number {
  return (
    (-17.2 / 3600) * Math.sin(toRadians(omega)) -
    (1.32 / 3600) * Math.sin(2 * toRadians(L0)) -
    (0.23 / 3600) * Math.sin(2 * toRadians(Lp)) +
    (0.21 / 3600) * Math.sin(2 * toRadians(omega))
  );
}

export function nutationInObliquity(_T: number, L0: number, Lp: number, omega: number): number {
  return (
    (9.2 / 3600) * Math.cos(toRadians(omega)) +
    (0.57 / 3600) * Math.cos(2 * toRadians(L0)) +
    (0.1 / 3600) * Math.cos(2 * toRadians(Lp)) -
    (0.09 / 3600) * Math.cos(2 * toRadians(omega))
  );
}

export function altitudeOfCelestialBody(
  latitude: number,
  declination: number,
  hourAngle: number,
): number {
  const phi = toRadians(latitude);
  const delta = toRadians(declination);
  return toDegrees(
    Math.asin(
      Math.sin(phi) * Math.sin(delta) +
        Math.cos(phi) * Math.cos(delta) * Math.cos(toRadians(hourAngle)),
    ),
  );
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

/** Hour value of the transit. */
export function correctedTransit(
  m0: number,
  longitude: number,
  siderealTime: number,
  rightAscension: number,
  previousRightAscension: number,
  nextRightAscension: number,
): number {
  const Lw = -longitude;
  const theta = wrap360(siderealTime + 360.985647 * m0);
  const alpha = wrap360(
    interpolateAngles(rightAscension, previousRightAscension, nextRightAscension, m0),
  );
  const H = wrap180(theta - Lw - alpha);
  return (m0 + H / -360) * 24;
}

/** Hour value at which the sun stands at altitude h0 before or after the transit; NaN if never. */
export function correctedHourAngle(
  m0: number,
  h0: number,
  coordinates: Coordinates,
  afterTransit: boolean,
  siderealTime: number,
  rightAscension: number,
  previousRightAscension: number,
  nextRightAscension: number,
  declination: number,
  previousDeclination: number,
  nextDeclination: number,
): number {
  const phi = toRadians(coordinates.latitude);
  return hourValueAtAltitude(
    m0,
    h0,
    Math.sin(phi),
    Math.cos(phi),
    coordinates.longitude,
    afterTransit,
    siderealTime,
    rightAscension,
    previousRightAscension,
    nextRightAscension,
    declination,
    previousDeclination,
    nextDeclination,
  );
}

// correctedHourAngle with the latitude's sine and cosine supplied, so a day's several
// crossings at one place share them.
function hourValueAtAltitude(
  m0: number,
  h0: number,
  sinPhi: number,
  cosPhi: number,
  longitude: number,
  afterTransit: boolean,
  siderealTime: number,
  rightAscension: number,
  previousRightAscension: number,
  nextRightAscension: number,
  declination: number,
  previousDeclination: number,
  nextDeclination: number,
): number {
  const Lw = -longitude;
  const delta2 = toRadians(declination);
  const sinH0 = Math.sin(toRadians(h0));
  const quotient = (sinH0 - sinPhi * Math.sin(delta2)) / (cosPhi * Math.cos(delta2));
  if (!(quotient >= -1 && quotient <= 1)) return Number.NaN;
  const H0 = toDegrees(Math.acos(quotient));
  const m = afterTransit ? m0 + H0 / 360 : m0 - H0 / 360;
  const theta = wrap360(siderealTime + 360.985647 * m);
  const alpha = wrap360(
    interpolateAngles(rightAscension, previousRightAscension, nextRightAscension, m),
  );
  const delta = toRadians(interpolate(declination, previousDeclination, nextDeclination, m));
  const H = toRadians(theta - Lw - alpha);
  const cosDelta = Math.cos(delta);
  const h = toDegrees(Math.asin(sinPhi * Math.sin(delta) + cosPhi * cosDelta * Math.cos(H)));
  const dm = (h - h0) / (360 * cosDelta * cosPhi * Math.sin(H));
  return (m + dm) * 24;
}

/** The sun's place for one Julian day. */
export class SolarPosition {
  readonly declination: number;
  readonly rightAscension: number;
  readonly apparentSiderealTime: number;

  // The formulas of the functions above, inlined so that each sine and cosine is taken once.
  constructor(julianDay: number) {
    const T = julianCentury(julianDay);
    const T2 = T * T;
    const L0 = meanSolarLongitude(T);
    const Lp = toRadians(meanLunarLongitude(T));
    const omega = toRadians(ascendingLunarNodeLongitude(T));
    const M = toRadians(meanSolarAnomaly(T));
    const sinM = Math.sin(M);
    const cosM = Math.cos(M);
    const sin2M = 2 * sinM * cosM;
    const sin3M = sinM * (3 - 4 * sinM * sinM);
    const C =
      (1.914602 - 0.004817 * T - 0.000014 * T2) * sinM +
      (0.019993 - 0.000101 * T) * sin2M +
      0.000289 * sin3M;
    const node = toRadians(125.04 - 1934.136 * T);
    const lambda = toRadians(wrap360(L0 + C - 0.00569 - 0.00478 * Math.sin(node)));
    const sinOmega = Math.sin(omega);
    const cosOmega = Math.cos(omega);
    const twoL0 = 2 * toRadians(L0);
    const twoLp = 2 * Lp;
    const dPsi =
      (-17.2 / 3600) * sinOmega -
      (1.32 / 3600) * Math.sin(twoL0) -
      (0.23 / 3600) * Math.sin(twoLp) +
      (0.21 / 3600) * (2 * sinOmega * cosOmega);
    const dEpsilon =
      (9.2 / 3600) * cosOmega +
      (0.57 / 3600) * Math.cos(twoL0) +
      (0.1 / 3600) * Math.cos(twoLp) -
      (0.09 / 3600) * (cosOmega * cosOmega - sinOmega * sinOmega);
    const epsilon0 = meanObliquityOfTheEcliptic(T);
    const epsilon = toRadians(epsilon0 + 0.00256 * Math.cos(node));
    const sinLambda = Math.sin(lambda);
    this.declination = toDegrees(Math.asin(Math.sin(epsilon) * sinLambda));
    this.rightAscension = wrap360(
      toDegrees(Math.atan2(Math.cos(epsilon) * sinLambda, Math.cos(lambda))),
    );
    this.apparentSiderealTime =
      meanSiderealTime(T) + (dPsi * 3600 * Math.cos(toRadians(epsilon0 + dEpsilon))) / 3600;
  }
}

/** Altitude of the sun's upper limb at rising and setting, refraction included. */
const SUNRISE_ALTITUDE = -50 / 60;

/** The sun's daily events at one place on one civil date, as hour values after 00:00 UT. */
export class SolarTime {
  readonly observer: Coordinates;
  readonly solar: SolarPosition;
  readonly prevSolar: SolarPosition;
  readonly nextSolar: SolarPosition;
  readonly approxTransit: number;
  readonly transit: number;
  private readonly sinLatitude: number;
  private readonly cosLatitude: number;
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
    this.observer = coordinates;
    if (positions) {
      [this.prevSolar, this.solar, this.nextSolar] = positions;
    } else {
      const jd = julianDay(date.year, date.month, date.day, 0);
      this.prevSolar = new SolarPosition(jd - 1);
      this.solar = new SolarPosition(jd);
      this.nextSolar = new SolarPosition(jd + 1);
    }
    const phi = toRadians(coordinates.latitude);
    this.sinLatitude = Math.sin(phi);
    this.cosLatitude = Math.cos(phi);
    const { solar, prevSolar, nextSolar } = this;
    this.approxTransit = approximateTransit(
      coordinates.longitude,
      solar.apparentSiderealTime,
      solar.rightAscension,
    );
    this.transit = correctedTransit(
      this.approxTransit,
      coordinates.longitude,
      solar.apparentSiderealTime,
      solar.rightAscension,
      prevSolar.rightAscension,
      nextSolar.rightAscension,
    );
  }

  get sunrise(): number {
    return (this.sunriseValue ??= this.hourAngle(SUNRISE_ALTITUDE, false));
  }

  get sunset(): number {
    return (this.sunsetValue ??= this.hourAngle(SUNRISE_ALTITUDE, true));
  }

  /** Hour value at which the sun's altitude is `angle` (negative below the horizon). */
  hourAngle(angle: number, afterTransit: boolean): number {
    const { solar, prevSolar, nextSolar } = this;
    return hourValueAtAltitude(
      this.approxTransit,
      angle,
      this.sinLatitude,
      this.cosLatitude,
      this.observer.longitude,
      afterTransit,
      solar.apparentSiderealTime,
      solar.rightAscension,
      prevSolar.rightAscension,
      nextSolar.rightAscension,
      solar.declination,
      prevSolar.declination,
      nextSolar.declination,
    );
  }

  /** Hour value when a shadow is `shadowLength` times the object's height plus its noon shadow. */
  afternoon(shadowLength: number): number {
    const tangent = Math.abs(this.observer.latitude - this.solar.declination);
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
