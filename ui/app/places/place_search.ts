// One search over the catalogue and the world's places. The catalogue's matches come first, in
// catalogue order; then the listed places, largest population first, up to a limit.
import { CITIES, type City } from "../models/cities";
import { foldCityText, searchCities } from "../models/city_search";
import { foldLatin } from "./place_text";
import type { WorldPlace, WorldPlaces } from "./world_places_file";

/** Listed places shown at most; a longer list only buries the match under more letters. */
export const WORLD_RESULT_LIMIT = 80;

export interface PlaceResults {
  cities: City[];
  places: WorldPlace[];
  /** true when more listed places matched than are shown */
  more: boolean;
}

/** The search keys of every row, folded once when the places arrive. */
export interface PlaceIndex {
  data: WorldPlaces;
  /** " " + folded Latin name of each place, so a word start is " " + query */
  latin: string[];
  /** row numbers of the places that have an Arabic name, with its folded form */
  arabic: { row: number; key: string }[];
  countryArabic: [code: string, key: string][];
  countryLatin: [code: string, keys: string[]][];
  /** folded Latin name, aliases and country names of each catalogue city */
  cityLatin: Map<City, string[]>;
  /** rows having a word that starts with the two letters, ascending */
  wordStarts: Map<string, number[]>;
  /** rows of each country, ascending */
  countryRows: Map<string, number[]>;
}

const wordKey = (text: string) => ` ${foldLatin(text)}`;

/** True when `q` starts the text or one of its words. */
const startsWord = (key: string, q: string) => key.includes(` ${q}`);

/** Letters that begin a word of a Latin query worth looking up. */
const LATIN = /[a-z0-9]/;

function pushTo<K>(map: Map<K, number[]>, key: K, row: number) {
  const rows = map.get(key);
  if (!rows) map.set(key, [row]);
  else if (rows[rows.length - 1] !== row) rows.push(row);
}

/** Each row under the first two letters of each of its words. */
function wordStartIndex(latin: readonly string[]): Map<string, number[]> {
  const starts = new Map<string, number[]>();
  latin.forEach((key, row) => {
    for (let i = key.indexOf(" "); i >= 0; i = key.indexOf(" ", i + 1)) {
      if (i + 1 < key.length && key[i + 1] !== " ") pushTo(starts, key.slice(i + 1, i + 3), row);
    }
  });
  return starts;
}

export function indexPlaces(data: WorldPlaces, cities: readonly City[] = CITIES): PlaceIndex {
  const arabic: PlaceIndex["arabic"] = [];
  data.places.forEach((p, row) => {
    if (p.nameAr) arabic.push({ row, key: foldCityText(p.nameAr) });
  });
  const countryLatin = Object.entries(data.countryLatin).map(
    ([code, names]): [string, string[]] => [code, names.map(wordKey)],
  );
  const latinOfCountry = new Map(countryLatin);
  const cityLatin = new Map(
    cities.map((c) => [
      c,
      [c.nameEn, ...(data.aliases[c.id] ?? [])]
        .map(wordKey)
        .concat(latinOfCountry.get(c.country) ?? []),
    ]),
  );
  const latin = data.places.map((p) => wordKey(p.name));
  const countryRows = new Map<string, number[]>();
  data.places.forEach((p, row) => pushTo(countryRows, p.country, row));
  return {
    data,
    latin,
    wordStarts: wordStartIndex(latin),
    countryRows,
    arabic,
    countryArabic: Object.entries(data.countryArabic).map(([code, name]) => [
      code,
      foldCityText(name),
    ]),
    countryLatin,
    cityLatin,
  };
}

/** The listed place nearest to a point: its zone and country are the best guess for the point. */
export function nearestPlace(index: PlaceIndex, latitude: number, longitude: number): WorldPlace {
  let best = index.data.places[0];
  let bestScore = Infinity;
  const cos = Math.cos((latitude * Math.PI) / 180);
  for (const p of index.data.places) {
    const dLon = Math.abs(p.longitude - longitude);
    const x = Math.min(dLon, 360 - dLon) * cos;
    const score = x * x + (p.latitude - latitude) ** 2;
    if (score < bestScore) {
      bestScore = score;
      best = p;
    }
  }
  return best;
}

/** Codes of the countries the query names, in Arabic (anywhere in the name) or Latin (a word start). */
function countriesNamed(index: PlaceIndex, arabicQ: string, latinQ: string): Set<string> {
  const codes = new Set<string>();
  for (const [code, key] of index.countryArabic) if (key.includes(arabicQ)) codes.add(code);
  if (latinQ !== "") {
    for (const [code, keys] of index.countryLatin) {
      if (keys.some((key) => startsWord(key, latinQ))) codes.add(code);
    }
  }
  return codes;
}

/**
 * The catalogue cities the query finds (by their Arabic names and countries as before, and now
 * also by folded Latin names, aliases and country names at a word start), then the listed places
 * whose Latin name has a word starting with the query, whose Arabic name contains it, or whose
 * country it names. Without the places (not loaded yet) only the catalogue is searched.
 */
export function searchPlaces(
  query: string,
  index: PlaceIndex | null,
  cities: readonly City[] = CITIES,
): PlaceResults {
  const arabicQ = foldCityText(query);
  if (arabicQ === "") return { cities: [...cities], places: [], more: false };
  const latinQ = foldLatin(query);
  if (!index) return { cities: searchCities(query, cities), places: [], more: false };

  const byName = new Set(searchCities(query, cities));
  const found = cities.filter(
    (c) =>
      byName.has(c) ||
      (latinQ !== "" && (index.cityLatin.get(c) ?? []).some((key) => startsWord(key, latinQ))),
  );

  const countries = countriesNamed(index, arabicQ, latinQ);
  const { places } = index.data;
  const limit = WORLD_RESULT_LIMIT;

  // First the places whose name starts with the query (or whose Arabic name holds it), then
  // those with a later word starting so or in a country it names: "london" is London before
  // East London, however large. Rows are in population order, so the first rows found win.
  const first: number[] = [];
  const then: number[] = [];
  let more = false;
  for (const { row, key } of index.arabic) if (key.includes(arabicQ)) first.push(row);
  if (LATIN.test(latinQ)) {
    const needle = ` ${latinQ}`;
    const candidates = latinQ.length >= 2 ? (index.wordStarts.get(latinQ.slice(0, 2)) ?? []) : null;
    const rowCount = candidates ? candidates.length : places.length;
    for (let i = 0; i < rowCount; i++) {
      const row = candidates ? candidates[i] : i;
      const key = index.latin[row];
      if (key.startsWith(needle)) {
        if (first.length === limit) {
          more = true;
          break;
        }
        first.push(row);
      } else if (then.length < limit && key.includes(needle)) {
        then.push(row);
      }
    }
  }
  for (const code of countries) {
    const rows = index.countryRows.get(code) ?? [];
    then.push(...rows.slice(0, limit));
    if (rows.length > limit) more = true;
  }
  first.sort((a, b) => a - b);
  const taken = new Set(first);
  const rest = [...new Set(then.sort((a, b) => a - b))].filter((row) => !taken.has(row));
  if (first.length + rest.length > limit) more = true;
  const matches = first
    .concat(rest)
    .slice(0, limit)
    .map((row) => places[row]);
  return { cities: found, places: matches, more };
}
