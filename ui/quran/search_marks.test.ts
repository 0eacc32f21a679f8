import { describe, expect, it } from "vitest";
import { normalizeArabic } from "./normalize";
import { searchVerses } from "./search";
import { matchRanges } from "./search_marks";
import { shippedQuranData } from "./testing/data_files";
import { ayahIndex } from "./positions";

const data = shippedQuranData();

const MARK = /[\u064B-\u065F\u0670\u06D6-\u06ED]/;

/**
 * The drawn verse's marked stretches for `query`, read the search's way. Each stretch begins
 * on a letter and takes all the marks of its last letter.
 */
function marked(surah: number, ayah: number, query: string): string[] {
  const index = ayahIndex({ surah, ayah });
  expect(searchVerses(data.search, query, 10_000).results.map((r) => r.index)).toContain(index);
  const shown = data.text.verses[index];
  return matchRanges(shown, data.search[index], query).map(({ start, end }) => {
    expect(shown[start]).not.toMatch(MARK);
    expect(shown[end] ?? "").not.toMatch(MARK);
    return normalizeArabic(shown.slice(start, end));
  });
}

describe("matchRanges", () => {
  it.each([
    ["a phrase, through its space", 1, 1, "الرحمن الرحيم", ["الرحمن الرحيم"]],
    ["a query with vowel marks, read without them", 1, 3, "الرَّحْمَٰنِ", ["الرحمن"]],
    ["part of a word", 1, 1, "رحم", ["رحم"]],
    // «وأقيموا» is marked from its second letter; «الصلوٰة» is spelt otherwise, marked whole
    ["a phrase from inside a word", 2, 43, "اقيموا الصلاة", ["اقيموا الصلوه"]],
    ["words found apart, each wherever it is", 2, 255, "كرسيه الارض", ["الارض", "كرسيه", "الارض"]],
    ["every place of the phrase", 2, 255, "ما في", ["ما في", "ما في"]],
  ])("%s", (_, surah, ayah, query, expected) => {
    expect(marked(surah, ayah, query)).toEqual(expected);
  });

  it("marks what it can find of a word the two scripts cut otherwise", () => {
    // «يَٰبَنِيٓ» is one word of the drawn verse and «يا بني» two of the search's
    expect(marked(2, 40, "يا بني")).toEqual(["بني"]);
  });
});
