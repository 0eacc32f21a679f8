import { describe, expect, it } from "vitest";
import { toDegrees, toRadians, wrap360 } from "./angles";
import {
  apparentObliquityOfTheEcliptic,
  apparentSolarLongitude,
  ascendingLunarNodeLongitude,
  meanLunarLongitude,
  meanObliquityOfTheEcliptic,
  meanSiderealTime,
  meanSolarLongitude,
  nutation,
  approximateTransit,
  daysSinceSolstice,
  interpolate,
  interpolateAngles,
  julianCentury,
  julianDay,
  seasonAdjustedEveningTwilight,
  seasonAdjustedMorningTwilight,
  SolarPosition,
  SolarTime,
  type Shafaq,
} from "./solar";

describe("Julian day", () => {
  it.each([
    [2000, 1, 1, 12, 2451545.0],
    [1999, 1, 1, 0, 2451179.5],
    [1987, 1, 27, 0, 2446822.5],
    [1957, 10, 4, 19.44, 2436116.31],
    [1600, 12, 31, 0, 2305812.5],
  ])("julianDay(%d, %d, %d, %d) = %d", (year, month, day, hours, expected) => {
    expect(julianDay(year, month, day, hours)).toBeCloseTo(expected, 6);
  });

  it("counts centuries from J2000", () => {
    expect(julianCentury(julianDay(2000, 1, 1, 12))).toBe(0);
    expect(julianCentury(2451545 + 36525)).toBe(1);
  });
});

describe("SolarPosition", () => {
  it("places the sun of 13 October 1992 0h TD (a classic worked example)", () => {
    const sun = new SolarPosition(2448908.5);
    expect(sun.declination).toBeCloseTo(-7.785, 2);
    expect(sun.rightAscension).toBeCloseTo(198.38, 2);
  });

  it("agrees with the step-by-step composition of the published solar functions", () => {
    for (let jd = 2415020.5; jd < 2488070.5; jd += 997.25) {
      const T = julianCentury(jd);
      const L0 = meanSolarLongitude(T);
      const Lp = meanLunarLongitude(T);
      const omega = ascendingLunarNodeLongitude(T);
      const lambda = toRadians(apparentSolarLongitude(T, L0));
      const epsilon0 = meanObliquityOfTheEcliptic(T);
      const epsilon = toRadians(apparentObliquityOfTheEcliptic(T, epsilon0));
      const { longitude: dPsi, obliquity: dEpsilon } = nutation(L0, Lp, omega);
      const sun = new SolarPosition(jd);
      expect(sun.declination).toBeCloseTo(
        toDegrees(Math.asin(Math.sin(epsilon) * Math.sin(lambda))),
        10,
      );
      expect(sun.rightAscension).toBeCloseTo(
        wrap360(toDegrees(Math.atan2(Math.cos(epsilon) * Math.sin(lambda), Math.cos(lambda)))),
        10,
      );
      expect(sun.apparentSiderealTime).toBeCloseTo(
        meanSiderealTime(T) + dPsi * Math.cos(toRadians(epsilon0 + dEpsilon)),
        10,
      );
    }
  });

  it("gives the apparent sidereal time of 10 April 1987 0h UT, 13h 10m 46.1351s", () => {
    expect(new SolarPosition(2446895.5).apparentSiderealTime).toBeCloseTo(197.69223, 3);
  });
});

describe("interpolation", () => {
  it("fits a parabola through three daily values", () => {
    // y = x² sampled at -1, 0, 1 gives 0.25 at x = 0.5
    expect(interpolate(0, 1, 1, 0.5)).toBeCloseTo(0.25, 12);
    expect(interpolate(5, 3, 7, 0)).toBe(5);
  });

  it("crosses 360° smoothly for angles and not for plain values", () => {
    expect(interpolateAngles(0.5, 359.5, 1.5, 0.5)).toBeCloseTo(1, 12);
    expect(interpolate(0.5, 359.5, 1.5, 0.5)).not.toBeCloseTo(1, 1);
  });
});

describe("transit near the date line", () => {
  it.each([
    // longitude, date, uncorrected fraction, fraction kept, transit hour value
    [-179.9, { year: 2025, month: 2, day: 11 }, 0.0096, 1.0096, 24.23],
    [179.9, { year: 2025, month: 11, day: 3 }, 0.9889, -0.0111, -0.27],
  ])("at longitude %d on %o stays on the civil date", (longitude, date, raw, kept, transit) => {
    const s = new SolarTime(date, { latitude: 0, longitude });
    expect(s.approxTransit).toBeCloseTo(kept, 3);
    expect(s.approxTransit - Math.round(s.approxTransit - raw)).toBeCloseTo(raw, 3);
    expect(s.transit).toBeCloseTo(transit, 2);
  });

  it("leaves the ordinary transit alone", () => {
    const sun = new SolarPosition(julianDay(2025, 3, 1));
    const m0 = approximateTransit(39.8262, sun.apparentSiderealTime, sun.rightAscension);
    expect(m0).toBeGreaterThan(0);
    expect(m0).toBeLessThan(0.5);
  });
});

describe("SolarTime", () => {
  it("has a transit but no sunset in the midnight sun and no sunrise in the polar night", () => {
    const summer = new SolarTime(
      { year: 2025, month: 6, day: 21 },
      { latitude: 70, longitude: 20 },
    );
    expect(summer.sunset).toBeNaN();
    expect(summer.sunrise).toBeNaN();
    expect(summer.hourAngle(-18, false)).toBeNaN();
    expect(Number.isFinite(summer.transit)).toBe(true);
    const winter = new SolarTime(
      { year: 2025, month: 12, day: 21 },
      { latitude: 70, longitude: 20 },
    );
    expect(winter.sunrise).toBeNaN();
    expect(winter.sunset).toBeNaN();
    expect(Number.isFinite(winter.transit)).toBe(true);
  });

  it("orders a day's events and makes the two-shadow Asr later than the one-shadow Asr", () => {
    const s = new SolarTime(
      { year: 2025, month: 3, day: 1 },
      { latitude: 21.4225, longitude: 39.8262 },
    );
    const order = [
      s.hourAngle(-18.5, false),
      s.sunrise,
      s.transit,
      s.afternoon(1),
      s.afternoon(2),
      s.sunset,
      s.hourAngle(-17, true),
    ];
    expect([...order].sort((a, b) => a - b)).toEqual(order);
  });
});

describe("seasonal twilight", () => {
  it.each([
    [356, 2025, 10, 1],
    [355, 2025, 10, 0],
    [1, 2025, 10, 11],
    [100, 2024, -30, 293],
    [173, 2024, -30, 0],
    [172, 2025, -30, 0],
    [171, 2025, -30, 364],
  ])("daysSinceSolstice(%d, %d, %d) = %d", (day, year, latitude, expected) => {
    expect(daysSinceSolstice(day, year, latitude)).toBe(expected);
  });

  const sunrise = Date.UTC(2025, 5, 22, 3, 0, 0);
  const sunset = Date.UTC(2025, 5, 22, 20, 0, 0);

  it.each([
    // at the equator every curve is flat
    [0, 10, 75 * 60],
    // day count 0 (the winter solstice) and 183 (the summer one) hit A and D
    [55, 355, 103.65 * 60],
    [55, 173, 123.1 * 60],
    [-55, 355, 123.1 * 60],
    // between the knots: n = 45 → A + (B − A)/91 × 45
    [55, 35, Math.round((103.65 + ((94.44 - 103.65) / 91) * 45) * 60)],
  ])("morning curve at latitude %d, day %d: %d s before sunrise", (latitude, day, seconds) => {
    const fajr = seasonAdjustedMorningTwilight(latitude, day, 2025, sunrise);
    expect((sunrise - fajr) / 1000).toBe(seconds);
  });

  it.each<[Shafaq, number]>([
    ["general", 4868],
    ["ahmer", 4886],
    ["abyad", 9410],
  ])("evening curve %s at latitude 55 in midsummer: %d s after sunset", (shafaq, seconds) => {
    const isha = seasonAdjustedEveningTwilight(55, 173, 2025, sunset, shafaq);
    expect((isha - sunset) / 1000).toBe(seconds);
  });

  it("passes none through", () => {
    expect(seasonAdjustedMorningTwilight(40, 100, 2025, Number.NaN)).toBeNaN();
    expect(seasonAdjustedEveningTwilight(40, 100, 2025, Number.NaN, "general")).toBeNaN();
  });
});
