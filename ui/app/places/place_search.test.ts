import { describe, expect, it } from "vitest";
import { CITIES } from "../models/cities";
import { searchCities } from "../models/city_search";
import { searchPlaces, WORLD_RESULT_LIMIT } from "./place_search";
import { foldLatin } from "./place_text";
import { shippedPlaceIndex, shippedPlaces } from "./testing/shipped_places";

const shipped = shippedPlaces();
const index = shippedPlaceIndex();
const search = (q: string) => searchPlaces(q, index);
const cityIds = (q: string) => search(q).cities.map((c) => c.id);
const firstPlace = (q: string) => {
  const p = search(q).places[0];
  return p && `${p.name}/${p.country}`;
};

describe("foldLatin", () => {
  it.each([
    ["São Paulo", "sao paulo"],
    ["Al-Madīnah", "al madinah"],
    ["Sana'a", "sanaa"],
    ["Ta’izz", "taizz"],
    ["Tromsø", "tromso"],
    ["Łódź", "lodz"],
    ["  Straße  ", "strasse"],
  ])("%s → %s", (text, folded) => expect(foldLatin(text)).toBe(folded));
});

describe("searchPlaces", () => {
  it.each<[string, string[], string | undefined]>([
    // exonyms and spellings of catalogue cities find the catalogue row, never a second copy
    ["Mecca", ["makkah"], "Mecca/US"],
    ["makkah", ["makkah"], undefined],
    ["Medina", ["madinah"], "Medina Estates/GH"],
    ["Jeddah", ["jeddah"], undefined],
    ["jiddah", ["jeddah"], undefined],
    ["Jerusalem", ["al-quds"], "East Jerusalem/PS"],
    ["مكه", ["makkah"], undefined],
    // a country in either script: its catalogue cities, then its places by population
    ["Sweden", ["stockholm"], "Göteborg/SE"],
    ["السويد", ["stockholm"], "Göteborg/SE"],
    ["النرويج", [], "Oslo/NO"],
    ["norway", [], "Oslo/NO"],
    // diacritics folded both ways, and a prefix of a word
    ["Sao Paulo", [], "São Paulo/BR"],
    ["SÃO PAULO", [], "São Paulo/BR"],
    ["sao", [], "São Paulo/BR"],
    ["Osl", [], "Oslo/NO"],
    ["tromso", [], "Tromsø/NO"],
    ["reykjav", [], "Reykjavík/IS"],
    ["edmonton", [], "Edmonton/CA"],
    // the catalogue first, then the largest of the namesakes
    ["london", ["london"], "London/CA"],
    ["tripoli", ["tripoli-lb", "tripoli-ly"], "Trípoli/GR"],
    ["zzzq", [], undefined],
  ])("%s", (query, cities, place) => {
    expect(cityIds(query)).toEqual(cities);
    expect(firstPlace(query)).toBe(place);
  });

  it("lists places of a named country in falling population and no other country", () => {
    const { places } = search("sweden");
    expect(places.length).toBe(WORLD_RESULT_LIMIT);
    expect(places.every((p) => p.country === "SE")).toBe(true);
    const rows = places.map((p) => shipped.places.indexOf(p));
    expect(rows).toEqual([...rows].sort((a, b) => a - b));
    // a later word counts, after the names that start with the query
    expect(search("paulo").places.map((p) => p.name)).toContain("São Paulo");
    // a word start, not any substring: Romania is not Oman
    expect(search("oman").places.every((p) => p.country === "OM")).toBe(true);
  });

  it("keeps the catalogue search as it was, and only that until the places arrive", () => {
    for (const q of ["مصر", "عمان", "CAIRO", "Cai", "6th", "الكويت", "tripoli"]) {
      expect(search(q).cities).toEqual(searchCities(q));
      expect(searchPlaces(q, null)).toEqual({ cities: searchCities(q), places: [], more: false });
    }
    expect(search("  ")).toEqual({ cities: CITIES, places: [], more: false });
  });

  it("stops at the limit and says there is more", () => {
    const r = search("a");
    expect([r.places.length, r.more]).toEqual([WORLD_RESULT_LIMIT, true]);
    expect(search("Reykjavík").more).toBe(false);
  });
});
