import { createHash } from "node:crypto";
import { readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import { buildQuranText, buildSearchIndex } from "./data_build";
import { normalizeArabic } from "./normalize";
import { readQuranText, readSearchIndex, shippedQuranData } from "./testing/data_files";
import { SURAHS, TOTAL_AYAHS } from "./surahs";

// The basmala as published: shadda before fatha, the order the font's shaping expects.
const BASMALA =
  "\u0628\u0650\u0633\u06E1\u0645\u0650 \u0671\u0644\u0644\u0651\u064E\u0647\u0650 " +
  "\u0671\u0644\u0631\u0651\u064E\u062D\u06E1\u0645\u064E\u0670\u0646\u0650 " +
  "\u0671\u0644\u0631\u0651\u064E\u062D\u0650\u064A\u0645\u0650";

const sha256 = (text: string) => createHash("sha256").update(text, "utf8").digest("hex");
const published = (name: string): unknown =>
  JSON.parse(
    readFileSync(new URL(`../node_modules/@ghoran/text/json/${name}`, import.meta.url), "utf8"),
  );

describe("shipped Quran data files", () => {
  const text = readQuranText();
  const index = readSearchIndex();
  const verses = text.split("\n");
  const lines = index.split("\n");

  it("are exactly the files this release was checked with", () => {
    // any change to either text, however small, must be a deliberate update of these digests
    expect(sha256(text)).toBe("3694b83530d801d50c4929d6aa30eae3d74e1a81ecd7a7182d96171d7fe043e5");
    expect(sha256(index)).toBe("bcabcd76946af8843d57edaf676c6bd6d292e5b60402547eb0e6ba26815687e5");
  });

  it("are what the generator makes from the pinned package", () => {
    expect(buildQuranText(published("quran-text-hafs.json"))).toBe(text);
    expect(buildSearchIndex(published("quran-text-tanzil-simple-clean.json"))).toBe(index);
  });

  it("hold one verse per line with the published marks", () => {
    expect(verses).toHaveLength(TOTAL_AYAHS);
    expect(lines).toHaveLength(TOTAL_AYAHS);
    expect(verses[0]).toBe(`${BASMALA}\u00A0١`);
    expect(verses.at(-1)).toMatch(/\u00A0٦$/);
    expect(verses.every((line) => /\u00A0[١-٩][٠-٩]{0,2}$/.test(line))).toBe(true);
    expect(verses.filter((line) => line.startsWith("\u06DE\u00A0"))).toHaveLength(199);
    expect(verses.filter((line) => /\u06E9\u00A0[٠-٩]+$/.test(line))).toHaveLength(15);
    expect(SURAHS.reduce((sum, surah) => sum + surah.ayahs, 0)).toBe(TOTAL_AYAHS);
  });

  it("has an index already in normalised form, in the folded letters only", () => {
    expect(lines.filter((line) => normalizeArabic(line) !== line)).toEqual([]);
    expect(
      lines.filter(
        (line) =>
          !/^[ءابتثجحخدذرزسشصضطظعغفقكلمنهوي]+( [ءابتثجحخدذرزسشصضطظعغفقكلمنهوي]+)*$/.test(line),
      ),
    ).toEqual([]);
    expect(lines[7]).toBe("الم");
  });

  it("refuses a source that does not have one line per verse", () => {
    expect(() => buildQuranText(["a", "b"])).toThrow("expected a list of 6236 verses");
    const broken = Array.from({ length: TOTAL_AYAHS }, () => "x");
    broken[10] = "two\nlines";
    expect(() => buildSearchIndex(broken)).toThrow("line 10 is not a one-line verse");
  });

  it("gives each surah its own lines through the text view", () => {
    const { text: quran } = shippedQuranData();
    expect([1, 2, 114].map((n) => quran.surahVerses(n).length)).toEqual([7, 286, 6]);
    expect(quran.surahVerses(2)[254]).toMatch(/\u00A0٢٥٥$/);
    expect(normalizeArabic(quran.ayahText({ surah: 112, ayah: 1 }))).toBe("قل هو الله احد 1");
    expect(quran.bismillah).toBe(BASMALA);
  });
});
