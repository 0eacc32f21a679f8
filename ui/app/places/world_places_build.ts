// Turns the published list of populated places into the compact text file the city picker
// loads. Only the generator and the tests import this module; the page reads the file through
// world_places.ts.
import { CITIES, type City } from "../models/cities";
import { foldLatin } from "./place_text";

/** One place as the published list has it (coordinates longitude first). */
export interface SourcePlace {
  cityId: number;
  name: string;
  altName: string;
  country: string;
  population: number;
  loc: { coordinates: [number, number] };
}

export interface CountrySource {
  /** Arabic name by ISO code */
  arabic: Readonly<Record<string, string>>;
  /** every Latin name and alias by ISO code */
  latin: Readonly<Record<string, readonly string[]>>;
}

/** The smallest population kept: about 49,000 places, a file the picker reads in a blink. */
export const MIN_POPULATION = 5000;

/** How far a listed place may lie from a catalogue city of the same name and be the same one. */
const SAME_NAME_KM = 20;
/** ... and a listed place of another name, which is taken only when nothing else is. */
const SAME_SPOT_KM = 3;

/** Names people also type for catalogue cities, beyond those the published list carries. */
export const CATALOGUE_ALIASES: Readonly<Record<string, readonly string[]>> = {
  makkah: ["Mecca", "Makka", "Makkah al-Mukarramah"],
  madinah: ["Medina", "Al-Madinah", "Madina"],
  jeddah: ["Jiddah", "Jedda", "Jidda"],
  "al-quds": ["Al-Quds", "Quds"],
  hofuf: ["Al-Hasa", "Hofuf"],
  "kuwait-city": ["Kuwait"],
  sanaa: ["Sana'a", "Sana"],
  fes: ["Fez"],
  marrakesh: ["Marrakech"],
  tangier: ["Tanger", "Tangiers"],
  algiers: ["Alger"],
  cairo: ["Al-Qahira"],
  delhi: ["New Delhi"],
  mumbai: ["Bombay"],
  "kuala-lumpur": ["KL"],
};

/**
 * Zones newer than the time-zone data of the web view's ICU (version 72 on Debian 12), which
 * refuses them, named by an older zone with the same rules today: Ciudad Juárez keeps United
 * States mountain time, Aysén the permanent UTC−3 of Magallanes.
 */
export const ZONE_FALLBACKS: Readonly<Record<string, string>> = {
  "America/Ciudad_Juarez": "America/Denver",
  "America/Coyhaique": "America/Punta_Arenas",
};

const rad = Math.PI / 180;

export function distanceKm(a: Coords, b: Coords): number {
  const dLat = (b.latitude - a.latitude) * rad;
  const dLon = (b.longitude - a.longitude) * rad;
  const h =
    Math.sin(dLat / 2) ** 2 +
    Math.cos(a.latitude * rad) * Math.cos(b.latitude * rad) * Math.sin(dLon / 2) ** 2;
  return 12742 * Math.asin(Math.min(1, Math.sqrt(h)));
}

interface Coords {
  latitude: number;
  longitude: number;
}

const coordsOf = (p: SourcePlace): Coords => ({
  latitude: p.loc.coordinates[1],
  longitude: p.loc.coordinates[0],
});

/** Latin words of a catalogue name, without its bracketed note: "Tripoli (Lebanon)" → "tripoli". */
const plainName = (city: City) => foldLatin(city.nameEn.replace(/\(.*\)/, ""));

const ARTICLE = /^(al|el|ad|ar|as|ash|az)[ ]/;

/**
 * The listed place that is a catalogue city, nearest first: one of the same name or alias
 * (Jerusalem is listed under another country code); else one in its country whose name starts
 * with the same three letters past the article (Khobar's neighbour Dammam is not it); else one
 * in its country on the same spot.
 */
export function catalogueMatch(city: City, candidates: readonly SourcePlace[]): SourcePlace | null {
  // a degree of latitude is 111 km; the box is a little wider than the distance kept
  const box = SAME_NAME_KM / 100;
  const lonBox = box / Math.max(0.05, Math.cos(city.latitude * rad));
  const near = candidates
    .filter(
      (p) =>
        Math.abs(p.loc.coordinates[1] - city.latitude) <= box &&
        Math.abs(p.loc.coordinates[0] - city.longitude) <= lonBox,
    )
    .map((p) => ({ p, km: distanceKm(city, coordsOf(p)), name: foldLatin(p.name) }))
    .filter(({ km }) => km <= SAME_NAME_KM)
    .sort((a, b) => a.km - b.km);
  const names = [plainName(city), ...(CATALOGUE_ALIASES[city.id] ?? []).map(foldLatin)];
  const stem = (name: string) => name.replace(ARTICLE, "").slice(0, 3);
  const stems = names.map(stem);
  const inCountry = near.filter(({ p }) => p.country === city.country);
  const found =
    near.find(({ name }) => names.includes(name)) ??
    inCountry.find(({ name }) => stems.includes(stem(name))) ??
    inCountry.find(({ km }) => km <= SAME_SPOT_KM);
  return found?.p ?? null;
}

const ARABIC_LETTER = /[\u0600-\u06FF]/;

/** Coordinates to four decimals, about 11 m, without trailing zeros. */
const degrees = (value: number) => String(Math.round(value * 1e4) / 1e4);

const clean = (text: string) => text.replace(/[\t\n\r|]/g, " ").trim();

/**
 * The file's text. Sections, each opened by a line of its name:
 * `#zones`: one IANA zone a line, numbered from 0;
 * `#countries`: code, Arabic name, Latin names joined by "|";
 * `#aliases`: catalogue id, further Latin names joined by "|";
 * `#places`: id, name, country, latitude, longitude, zone number, Arabic name (may be empty),
 * largest population first.
 */
export function buildWorldPlaces(
  source: readonly SourcePlace[],
  countries: CountrySource,
  zoneOf: (latitude: number, longitude: number) => string,
  minPopulation = MIN_POPULATION,
): string {
  const kept = source
    .filter((p) => p.population >= minPopulation)
    .sort((a, b) => b.population - a.population || a.cityId - b.cityId);

  const merged = new Set<number>();
  const aliases: string[] = [];
  for (const city of CITIES) {
    const match = catalogueMatch(city, kept);
    const names = new Set(CATALOGUE_ALIASES[city.id] ?? []);
    if (match) {
      merged.add(match.cityId);
      names.add(clean(match.name));
    }
    const extra = [...names].filter((n) => foldLatin(n) !== foldLatin(city.nameEn));
    if (extra.length > 0) aliases.push(`${city.id}\t${extra.join("|")}`);
  }

  const zones: string[] = [];
  const zoneNumber = new Map<string, number>();
  const places: string[] = [];
  const used = new Set<string>();
  for (const p of kept) {
    if (merged.has(p.cityId)) continue;
    const { latitude, longitude } = coordsOf(p);
    const found = zoneOf(latitude, longitude);
    const zone = ZONE_FALLBACKS[found] ?? found;
    let n = zoneNumber.get(zone);
    if (n === undefined) {
      n = zones.length;
      zones.push(zone);
      zoneNumber.set(zone, n);
    }
    const arabic = ARABIC_LETTER.test(p.altName) ? clean(p.altName) : "";
    used.add(p.country);
    places.push(
      [p.cityId, clean(p.name), p.country, degrees(latitude), degrees(longitude), n, arabic].join(
        "\t",
      ),
    );
  }

  for (const city of CITIES) used.add(city.country);
  const countryLines = [...used].sort().map((code) => {
    const latin = [...new Set((countries.latin[code] ?? []).map(clean))].join("|");
    return `${code}\t${clean(countries.arabic[code] ?? "")}\t${latin}`;
  });

  return [
    "#zones",
    ...zones,
    "#countries",
    ...countryLines,
    "#aliases",
    ...aliases,
    "#places",
    ...places,
  ].join("\n");
}
