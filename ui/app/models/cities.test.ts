import { describe, expect, it } from "vitest";
import { computeDayTimes } from "../../prayer/day_times";
import { zonedParts } from "../../prayer/time";
import { CITIES, COUNTRY_NAMES } from "./cities";
import { DEFAULT_SETTINGS } from "./settings";

// Countries in catalogue order with their number of cities.
// prettier-ignore
const COUNTRY_COUNTS: [string, number][] = [
  ["SA", 30], ["EG", 30], ["AE", 7], ["KW", 2], ["QA", 2], ["BH", 2], ["OM", 4], ["YE", 5],
  ["JO", 4], ["PS", 5], ["LB", 3], ["SY", 5], ["IQ", 6], ["LY", 3], ["TN", 4], ["DZ", 4],
  ["MA", 6], ["MR", 1], ["SD", 3], ["SO", 1], ["DJ", 1], ["TR", 4], ["IR", 1], ["PK", 3],
  ["IN", 3], ["BD", 1], ["AF", 1], ["MY", 1], ["ID", 1], ["SG", 1], ["GB", 3], ["FR", 2],
  ["DE", 1], ["NL", 1], ["BE", 1], ["SE", 1], ["IT", 1], ["ES", 1], ["US", 5], ["CA", 2],
  ["AU", 1],
];

// Rough land extent of each country: [south, north, west, east]. Loose enough for any of its
// cities, tight enough that a dropped minus sign or swapped latitude/longitude lands outside.
// prettier-ignore
const COUNTRY_BOXES: Record<string, [number, number, number, number]> = {
  SA: [16.3, 32.2, 34.5, 55.7], EG: [22, 31.7, 24.7, 36.9], AE: [22.6, 26.1, 51.5, 56.4],
  KW: [28.5, 30.1, 46.5, 48.5], QA: [24.4, 26.2, 50.7, 51.7], BH: [25.5, 26.4, 50.3, 50.9],
  OM: [16.6, 26.4, 52, 59.9], YE: [12.1, 19, 42.5, 54.6], JO: [29.2, 33.4, 34.9, 39.3],
  PS: [31.2, 32.6, 34.2, 35.6], LB: [33, 34.7, 35.1, 36.7], SY: [32.3, 37.4, 35.7, 42.4],
  IQ: [29, 37.4, 38.7, 48.6], LY: [19.5, 33.2, 9.3, 25.2], TN: [30.2, 37.6, 7.5, 11.6],
  DZ: [18.9, 37.1, -8.7, 12], MA: [27.6, 35.95, -13.2, -1], MR: [14.7, 27.3, -17.1, -4.8],
  SD: [8.6, 22.3, 21.8, 38.6], SO: [-1.7, 12, 40.9, 51.5], DJ: [10.9, 12.8, 41.7, 43.5],
  TR: [35.8, 42.2, 25.6, 44.9], IR: [25, 39.8, 44, 63.4], PK: [23.6, 37.1, 60.8, 77.9],
  IN: [6.7, 35.7, 68.1, 97.4], BD: [20.6, 26.7, 88, 92.7], AF: [29.3, 38.5, 60.5, 74.9],
  MY: [0.8, 7.4, 99.6, 119.3], ID: [-11, 6.1, 95, 141.1], SG: [1.15, 1.48, 103.6, 104.1],
  GB: [49.9, 60.9, -8.7, 1.8], FR: [41.3, 51.1, -5.2, 9.6], DE: [47.2, 55.1, 5.8, 15.1],
  NL: [50.7, 53.6, 3.3, 7.3], BE: [49.5, 51.5, 2.5, 6.4], SE: [55.3, 69.1, 11.1, 24.2],
  IT: [35.5, 47.1, 6.6, 18.6], ES: [36, 43.8, -9.3, 3.4], US: [24.5, 49.4, -124.8, -66.9],
  CA: [41.7, 83.2, -141, -52.6], AU: [-43.7, -10.6, 113.1, 153.7],
};

describe("CITIES", () => {
  it("holds 163 rows in 41 country groups, in catalogue order", () => {
    expect(CITIES).toHaveLength(163);
    const groups: [string, number][] = [];
    for (const city of CITIES) {
      const last = groups[groups.length - 1];
      if (last && last[0] === city.country) last[1]++;
      else groups.push([city.country, 1]);
    }
    expect(groups).toEqual(COUNTRY_COUNTS);
  });

  it("has unique lower-case hyphenated ids, Arabic names and Latin English names", () => {
    const ids = CITIES.map((c) => c.id);
    expect(new Set(ids).size).toBe(ids.length);
    for (const city of CITIES) {
      expect(city.id).toMatch(/^[a-z0-9]+(-[a-z0-9]+)*$/);
      expect(city.name, city.id).toMatch(/^[\u0600-\u06FF ()]+$/);
      expect(city.nameEn, city.id).toMatch(/^[A-Za-z0-9 ()'-]+$/);
    }
  });

  it.each([
    ["makkah", "مكة المكرمة", "Makkah", "SA", 21.4225, 39.8262, "Asia/Riyadh"],
    ["hofuf", "الأحساء (الهفوف)", "Al-Ahsa (Hofuf)", "SA", 25.383, 49.586, "Asia/Riyadh"],
    ["october", "السادس من أكتوبر", "6th of October", "EG", 29.9285, 30.9188, "Africa/Cairo"],
    ["kuwait-city", "الكويت", "Kuwait City", "KW", 29.3759, 47.9774, "Asia/Kuwait"],
    ["amman", "عمّان", "Amman", "JO", 31.9454, 35.9284, "Asia/Amman"],
    ["al-quds", "القدس", "Jerusalem", "PS", 31.7767, 35.2345, "Asia/Jerusalem"],
    ["tripoli-lb", "طرابلس (لبنان)", "Tripoli (Lebanon)", "LB", 34.4367, 35.8497, "Asia/Beirut"],
    ["tripoli-ly", "طرابلس (ليبيا)", "Tripoli (Libya)", "LY", 32.8872, 13.1913, "Africa/Tripoli"],
    ["oran", "وهران", "Oran", "DZ", 35.6971, -0.6308, "Africa/Algiers"],
    ["london", "لندن", "London", "GB", 51.5074, -0.1278, "Europe/London"],
    ["stockholm", "ستوكهولم", "Stockholm", "SE", 59.3293, 18.0686, "Europe/Stockholm"],
    ["jakarta", "جاكرتا", "Jakarta", "ID", -6.2088, 106.8456, "Asia/Jakarta"],
    ["los-angeles", "لوس أنجلوس", "Los Angeles", "US", 34.0522, -118.2437, "America/Los_Angeles"],
    ["sydney", "سيدني", "Sydney", "AU", -33.8688, 151.2093, "Australia/Sydney"],
  ])("row %s is exact", (id, name, nameEn, country, latitude, longitude, timeZone) => {
    const row = CITIES.find((c) => c.id === id);
    expect(row).toEqual({ id, name, nameEn, country, latitude, longitude, timeZone });
    expect(Object.keys(row!)).toEqual([
      "id",
      "name",
      "nameEn",
      "country",
      "latitude",
      "longitude",
      "timeZone",
    ]);
  });

  it("uses time zones the runtime knows", () => {
    for (const zone of new Set(CITIES.map((c) => c.timeZone))) {
      expect(() => new Intl.DateTimeFormat("en", { timeZone: zone }), zone).not.toThrow();
    }
  });

  it("places every city inside its country with at most four decimals", () => {
    const outside = CITIES.filter((c) => {
      const [south, north, west, east] = COUNTRY_BOXES[c.country];
      return !(
        c.latitude >= south &&
        c.latitude <= north &&
        c.longitude >= west &&
        c.longitude <= east
      );
    });
    expect(outside.map((c) => c.id)).toEqual([]);
    const tooPrecise = CITIES.filter((c) =>
      [c.latitude, c.longitude].some((v) => Math.round(v * 1e4) / 1e4 !== v),
    );
    expect(tooPrecise.map((c) => c.id)).toEqual([]);
  });

  it("has Stockholm alone above 55°, Sydney southernmost and Los Angeles westernmost", () => {
    expect(CITIES.filter((c) => c.latitude > 55).map((c) => c.id)).toEqual(["stockholm"]);
    const bySouth = [...CITIES].sort((a, b) => a.latitude - b.latitude);
    const byWest = [...CITIES].sort((a, b) => a.longitude - b.longitude);
    expect(bySouth[0].id).toBe("sydney");
    expect(byWest[0].id).toBe("los-angeles");
  });
});

describe("CITIES with the prayer engine", () => {
  // Solar noon sits near midday on the local clock only when coordinates and zone agree; a
  // mistyped or swapped coordinate moves it by hours. January keeps Madrid, far west of its
  // zone, clear of summer time.
  it("gives every city its Dhuhr between 11:00 and 14:00 local time", () => {
    const date = { year: 2025, month: 1, day: 15 };
    const wrong = CITIES.flatMap((city) => {
      const { dhuhr } = computeDayTimes(date, {
        coordinates: city,
        settings: DEFAULT_SETTINGS.calc,
        countryCode: city.country,
      });
      const local = zonedParts(dhuhr, city.timeZone);
      const minutes = local.hour * 60 + local.minute;
      const ok = local.day === date.day && minutes >= 11 * 60 && minutes <= 14 * 60;
      return ok ? [] : [`${city.id} ${local.day} ${local.hour}:${local.minute}`];
    });
    expect(wrong).toEqual([]);
  });
});

describe("COUNTRY_NAMES", () => {
  it("names exactly the catalogue's countries", () => {
    expect(Object.keys(COUNTRY_NAMES).sort()).toEqual(COUNTRY_COUNTS.map(([code]) => code).sort());
    for (const name of Object.values(COUNTRY_NAMES)) expect(name).toMatch(/^[\u0600-\u06FF ]+$/);
  });
});
