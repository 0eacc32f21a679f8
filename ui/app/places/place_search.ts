// One search over the catalogue and the world's places. The catalogue's matches come first, in
// catalogue order; then the listed places, largest population first, up to a limit.
import { CITIES, type City } from "../models/cities";
import { foldCityText, searchCities } from "../models/city_search";
import { foldLatin } from "./place_text";
import { createWorldPlacesLoader, type WorldPlace, type WorldPlaces } from "./world_places";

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
}

const wordKey = (text: string) => ` ${foldLatin(text)}`;

/** True when `q` starts the text or one of its words. */
const startsWord = (key: string, q: string) => key.includes(` ${q}`);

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
  return {
    data,
    latin: data.places.map((p) => wordKey(p.name)),
    arabic,
    countryArabic: Object.entries(data.countryArabic).map(([code, name]) => [
      code,
      foldCityText(name),
    ]),
    countryLatin,
    cityLatin,
  };
}

const indexes = new WeakMap<WorldPlaces, PlaceIndex>();

/**
 * What gives the places' index: the places read through `loadPlaces` (by default fetched from
 * the page's origin), indexed the first time they are asked for and kept with them.
 */
export function createPlaceIndexLoader(
  loadPlaces: () => Promise<WorldPlaces> = createWorldPlacesLoader(),
): () => Promise<PlaceIndex> {
  return async () => {
    const data = await loadPlaces();
    let index = indexes.get(data);
    if (!index) {
      index = indexPlaces(data);
      indexes.set(data, index);
    }
    return index;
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
  const rows = new Set<number>();
  for (const { row, key } of index.arabic) if (key.includes(arabicQ)) rows.add(row);
  // A name that starts with the query outranks a later word or the country: "london" is London
  // before East London, however large.
  const first: WorldPlace[] = [];
  const then: WorldPlace[] = [];
  let dropped = false;
  for (let row = 0; row < places.length; row++) {
    const key = index.latin[row];
    const leading = rows.has(row) || (latinQ !== "" && key.startsWith(` ${latinQ}`));
    if (leading) {
      if (first.length === WORLD_RESULT_LIMIT) {
        dropped = true;
        break;
      }
      first.push(places[row]);
    } else if ((latinQ !== "" && startsWord(key, latinQ)) || countries.has(places[row].country)) {
      if (first.length + then.length < WORLD_RESULT_LIMIT) then.push(places[row]);
      else dropped = true;
    }
  }
  const matches = first.concat(then).slice(0, WORLD_RESULT_LIMIT);
  const more = dropped || first.length + then.length > WORLD_RESULT_LIMIT;
  return { cities: found, places: matches, more };
}
