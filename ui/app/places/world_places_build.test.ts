import { createRequire } from "node:module";
import { describe, expect, it } from "vitest";
import { CITIES } from "../models/cities";
import {
  buildWorldPlaces,
  catalogueMatch,
  MIN_POPULATION,
  ZONE_FALLBACKS,
} from "./world_places_build";
import { publishedSources } from "./world_places_sources";
import { readWorldPlacesText } from "./testing/shipped_places";
import { parseWorldPlaces } from "./world_places_file";

const sources = publishedSources(createRequire(import.meta.url));
const text = readWorldPlacesText();
const shipped = parseWorldPlaces(text);
const city = (id: string) => CITIES.find((c) => c.id === id)!;

describe("shipped world places file", () => {
  it("is what the generator makes from the pinned packages", () => {
    expect(buildWorldPlaces(sources.places, sources.countries, sources.zoneOf)).toBe(text);
  }, 30_000); // the whole file made again: seconds on a busy machine

  it("holds every listed place of the size, less the catalogue's own", { timeout: 30_000 }, () => {
    const large = sources.places.filter((p) => p.population >= MIN_POPULATION);
    const merged = CITIES.filter((c) => catalogueMatch(c, large) !== null).length;
    expect(merged).toBeGreaterThan(150);
    expect(shipped.places).toHaveLength(large.length - merged);
    expect(new Set(shipped.places.map((p) => p.id)).size).toBe(shipped.places.length);
  });

  it.each([
    ["3143244", "Oslo", "NO", 59.9127, 10.7461, "Europe/Oslo"],
    ["3413829", "Reykjavík", "IS", 64.1355, -21.8954, "Atlantic/Reykjavik"],
    ["5946768", "Edmonton", "CA", 53.5501, -113.4687, "America/Edmonton"],
    ["3448439", "São Paulo", "BR", -23.5475, -46.6361, "America/Sao_Paulo"],
    ["658225", "Helsinki", "FI", 60.1695, 24.9355, "Europe/Helsinki"],
  ])("keeps the published row %s (%s)", (id, name, country, latitude, longitude, timeZone) => {
    const source = sources.places.find((p) => String(p.cityId) === id)!;
    expect([source.name, source.country]).toEqual([name, country]);
    expect(shipped.places.find((p) => p.id === `gn-${id}`)).toEqual({
      id: `gn-${id}`,
      name,
      nameAr: "",
      country,
      latitude,
      longitude,
      timeZone,
    });
  });

  it("names zones the page's clock accepts, and every country in Arabic", () => {
    const zones = new Set(shipped.places.map((p) => p.timeZone));
    for (const zone of zones)
      expect(() => new Intl.DateTimeFormat("en", { timeZone: zone })).not.toThrow();
    // the web view's older ICU refuses these; the test machine's Node would take them
    expect(Object.keys(ZONE_FALLBACKS).filter((zone) => zones.has(zone))).toEqual([]);
    const countries = new Set(shipped.places.map((p) => p.country));
    expect([...countries].filter((code) => !shipped.countryArabic[code])).toEqual([]);
    expect(shipped.countryArabic.SA).toBe("السعودية");
    expect(shipped.countryArabic.NO).toBe("النرويج");
  });

  it("is refused whole when a section or a zone is missing", () => {
    expect(() => parseWorldPlaces(text.replace("#aliases", "#other"))).toThrow("no #aliases");
    expect(() =>
      parseWorldPlaces("#zones\n#countries\n#aliases\n#places\n1\tX\tNO\t1\t2\t0\t"),
    ).toThrow("place 1 has no zone");
  });
});

describe("catalogueMatch", () => {
  const large = sources.places.filter((p) => p.population >= MIN_POPULATION);
  it.each([
    ["makkah", "Mecca"],
    ["khobar", "Khobar"], // not Dammam, 15 km away
    ["al-quds", "Jerusalem"], // listed under another country code
    ["dubai", "Dubai"], // 15 km from the catalogue's point
    ["chicago", "Chicago"], // not the nearer Chicago Loop
    ["shubra-elkheima", null], // its neighbour Qalyub is another town
  ])("%s is %s", (id, name) => {
    expect(catalogueMatch(city(id), large)?.name ?? null).toBe(name);
  });
});
