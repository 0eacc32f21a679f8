import { describe, expect, it } from "vitest";
import { normalizeArabic } from "./normalize";
import { findSurahs, parseVerseReference, SEARCH_LIMIT, searchVerses } from "./search";
import { verseAt } from "./positions";
import { SURAHS } from "./surahs";
import { shippedQuranData } from "./testing/data_files";

describe("normalizeArabic", () => {
  it.each([
    ["diacritics and Quranic marks go", "ٱلۡحَمۡدُ لِلَّهِ", "الحمد لله"],
    ["alef forms fold", "أإآٱا", "ااااا"],
    ["maqsura, teh marbuta, hamza seats fold", "على رحمة مؤمن شيئ", "علي رحمه مومن شيي"],
    ["tatweel goes", "اللـــه", "الله"],
    ["Arabic-Indic digits become ASCII, colon stays", "٢:٢٥٥", "2:255"],
    ["extended digits stay as they are", "۲", "۲"],
    ["punctuation becomes space, runs collapse", "  قال،\u00A0\u00A0«نعم»!  ", "قال نعم"],
    ["standalone hamza and Latin case stay", "ماء Abc", "ماء Abc"],
    ["the sajdah and hizb signs go", "\u06DE\u00A0سجد\u06E9 ١", "سجد 1"],
  ])("%s", (_, input, output) => {
    expect(normalizeArabic(input)).toBe(output);
  });
});

describe("parseVerseReference", () => {
  it.each([
    ["٢:٢٥٥", { surah: 2, ayah: 255 }],
    ["2:255", { surah: 2, ayah: 255 }],
    ["2 : 255", { surah: 2, ayah: 255 }],
    ["2 255", { surah: 2, ayah: 255 }],
    ["سورة البقرة ٢٥٥", { surah: 2, ayah: 255 }],
    ["البقره 255", { surah: 2, ayah: 255 }],
    ["الفاتحة 7", { surah: 1, ayah: 7 }],
    ["بقرة 255", null],
    ["البقرة 2 255", null],
    ["2:287", null],
    ["2:286", { surah: 2, ayah: 286 }],
    ["0:1", null],
    ["115:1", null],
    ["2:0", null],
    ["البقرة", null],
  ])("%s", (query, ref) => {
    expect(parseVerseReference(query, SURAHS)).toEqual(ref);
  });
});

describe("findSurahs", () => {
  const numbers = (query: string) => findSurahs(query, SURAHS).map((surah) => surah.number);
  it.each([
    ["2", [2]],
    ["115", []],
    ["0", []],
    ["", []],
    ["بقرة", [2]],
    ["سورة البقرة", [2]],
    ["الإنسان", [76]],
  ])("%s", (query, expected) => {
    expect(numbers(query)).toEqual(expected);
  });

  it("finds a one-letter name part in several surahs, in table order", () => {
    expect(numbers("ق").length).toBeGreaterThan(10);
    expect(numbers("ظ")).toEqual([]);
  });
});

describe("searchVerses", () => {
  const { search } = shippedQuranData();
  const refs = (query: string, limit = SEARCH_LIMIT) =>
    searchVerses(search, query, limit).results.map(({ index }) => verseAt(index));

  it("needs two characters after normalising", () => {
    expect(searchVerses(search, "ب", SEARCH_LIMIT)).toEqual({ results: [], total: 0 });
    expect(searchVerses(search, "!؟", SEARCH_LIMIT)).toEqual({ results: [], total: 0 });
    expect(searchVerses(search, "بَ", SEARCH_LIMIT)).toEqual({ results: [], total: 0 });
  });

  it("matches the Throne Verse phrase however it is typed", () => {
    const bare = refs("الله لا اله الا هو الحي القيوم");
    expect(bare).toEqual([
      { surah: 2, ayah: 255 },
      { surah: 3, ayah: 2 },
    ]);
    expect(refs("ٱللَّهُ لَآ إِلَٰهَ إِلَّا هُوَ ٱلۡحَيُّ ٱلۡقَيُّومُ")).toEqual(bare);
  });

  it("reports where the phrase begins and lists lines in text order", () => {
    const { results } = searchVerses(search, "الحي القيوم", SEARCH_LIMIT);
    expect(results.every((hit, i) => i === 0 || hit.index > results[i - 1].index)).toBe(true);
    for (const hit of results) expect(search[hit.index].indexOf("الحي القيوم")).toBe(hit.at);
  });

  it("falls back to all words only when no verse holds the phrase", () => {
    // both words are in 2:255 but never side by side
    const apart = searchVerses(search, "القيوم كرسيه", SEARCH_LIMIT);
    expect(apart.results.map(({ index }) => verseAt(index))).toEqual([{ surah: 2, ayah: 255 }]);
    expect(apart.results[0].at).toBe(search[apart.results[0].index].indexOf("القيوم"));
    expect(searchVerses(search, "لاتوجد كلمه", SEARCH_LIMIT).total).toBe(0);
    // where the phrase exists, verses holding its words apart are not listed
    const phrase = "رب العالمين";
    const apartOnly = search.filter(
      (l) => !l.includes(phrase) && l.includes("رب") && l.includes("العالمين"),
    );
    expect(apartOnly.length).toBeGreaterThan(0);
    const found = searchVerses(search, phrase, 10_000);
    expect(found.total).toBe(search.filter((l) => l.includes(phrase)).length);
    expect(found.results.every(({ index }) => search[index].includes(phrase))).toBe(true);
  });

  it("caps the list but counts every verse", () => {
    const common = searchVerses(search, "الله", SEARCH_LIMIT);
    expect(common.results).toHaveLength(SEARCH_LIMIT);
    expect(common.total).toBe(search.filter((line) => line.includes("الله")).length);
    expect(common.total).toBe(1746);
    expect(searchVerses(search, "الله", 3).results.map((hit) => hit.index)).toEqual(
      common.results.slice(0, 3).map((hit) => hit.index),
    );
  });
});
