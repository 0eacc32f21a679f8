import { describe, expect, it } from "vitest";
import { CITIES, type City } from "./cities";
import { foldCityText, searchCities } from "./city_search";

const idsOf = (cities: City[]) => cities.map((c) => c.id);
const idsIn = (country: string) => CITIES.filter((c) => c.country === country).map((c) => c.id);

describe("foldCityText", () => {
  it.each([
    ["مُحَمَّدٌ", "محمد"], // vowel marks, shadda, tanween
    ["عُمان", "عمان"],
    ["مكـــة", "مكه"], // tatweel, teh marbuta
    ["أإآٱ", "اااا"],
    ["مستشفى", "مستشفي"],
    ["  New York  ", "new york"],
    ["ÇA", "ça"],
  ])("%s → %s", (text, folded) => {
    expect(foldCityText(text)).toBe(folded);
  });
});

describe("searchCities", () => {
  it.each<[string, string[]]>([
    ["مكه", ["makkah"]],
    ["الاحساء", ["hofuf"]],
    ["عمان", [...idsIn("OM"), "amman"]],
    ["مصر", [...idsIn("EG"), "misrata"]],
    ["السعوديه", idsIn("SA")],
    ["CAIRO", ["cairo"]],
    ["  cairo  ", ["cairo"]],
    ["Cai", ["cairo"]],
    ["tripoli", ["tripoli-lb", "tripoli-ly"]],
    ["6th", ["october"]],
    ["الكويت", ["kuwait-city", "jahra"]],
    ["zzz", []],
  ])("%s", (query, expected) => {
    expect(idsOf(searchCities(query))).toEqual(expected);
  });

  it.each(["", "   ", "\u064E\u0651 \u0652"])(
    "lists every city for the blank query %j",
    (query) => {
      expect(searchCities(query)).toEqual(CITIES);
    },
  );

  it("searches the list it is given, in its order, and ignores a country it cannot name", () => {
    const rows: City[] = [
      { ...CITIES[0], id: "x", name: "سيدني", country: "ZZ" },
      { ...CITIES[0], id: "y", name: "سيدة", country: "ZZ" },
    ];
    expect(idsOf(searchCities("سيد", rows))).toEqual(["x", "y"]);
    expect(searchCities("zz", rows)).toEqual([]);
  });
});
