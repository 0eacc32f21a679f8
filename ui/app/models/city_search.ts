import { CITIES, COUNTRY_NAMES, type City } from "./cities";

const MARKS_AND_TATWEEL = /[\u064B-\u0652\u0640]/g;
const HAMZA_ALEFS = /[\u0623\u0625\u0622\u0671]/g;

/**
 * Reduces Arabic text to the letters people actually type: vowel marks and tatweel go,
 * hamza/madda/wasla alefs become a bare alef, teh marbuta reads as heh, alef maksura as yeh.
 */
export function foldCityText(text: string): string {
  return text
    .replace(MARKS_AND_TATWEEL, "")
    .replace(HAMZA_ALEFS, "\u0627")
    .replace(/\u0629/g, "\u0647")
    .replace(/\u0649/g, "\u064A")
    .toLowerCase()
    .trim();
}

interface SearchKeys {
  name: string;
  country: string;
  nameEn: string;
}

// Folding every row on every keystroke would repeat the same work; rows never change.
const keyCache = new WeakMap<City, SearchKeys>();

function searchKeys(city: City): SearchKeys {
  let keys = keyCache.get(city);
  if (!keys) {
    keys = {
      name: foldCityText(city.name),
      country: foldCityText(COUNTRY_NAMES[city.country] ?? ""),
      nameEn: city.nameEn.toLowerCase(),
    };
    keyCache.set(city, keys);
  }
  return keys;
}

/** Rows whose Arabic name, country name or English name contains the folded query, in catalogue order. */
export function searchCities(query: string, cities: readonly City[] = CITIES): City[] {
  const q = foldCityText(query);
  if (q === "") return [...cities];
  return cities.filter((city) => {
    const keys = searchKeys(city);
    return keys.name.includes(q) || keys.country.includes(q) || keys.nameEn.includes(q);
  });
}
