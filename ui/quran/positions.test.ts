import { describe, expect, it } from "vitest";
import { ayahIndex, juzOf, stripAyahNumber, verseAt } from "./positions";
import { readQuranText } from "./testing/data_files";
import { hasBismillah, JUZ_STARTS, PLACE_LABELS, SURAHS, surahInfo, TOTAL_AYAHS } from "./surahs";

describe("surah and juz tables", () => {
  it("have the standard shape", () => {
    expect(SURAHS).toHaveLength(114);
    expect(SURAHS.every((surah, i) => surah.number === i + 1)).toBe(true);
    expect(
      SURAHS.filter((surah) => surah.place === "madinah").map((surah) => surah.number),
    ).toEqual([
      2, 3, 4, 5, 8, 9, 13, 22, 24, 33, 47, 48, 49, 55, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 76,
      98, 99, 110,
    ]);
    expect(SURAHS.every((surah, i) => i === 0 || surah.page >= SURAHS[i - 1].page)).toBe(true);
    expect([14, 34, 76, 78, 82, 84].map((n) => surahInfo(n).name)).toEqual([
      "إبراهيم",
      "سبأ",
      "الإنسان",
      "النبأ",
      "الانفطار",
      "الانشقاق",
    ]);
    expect(PLACE_LABELS[surahInfo(2).place]).toBe("مدنية");
    expect(JUZ_STARTS.map((row) => row.juz)).toEqual(Array.from({ length: 30 }, (_, i) => i + 1));
    expect(SURAHS.filter((surah) => !hasBismillah(surah.number)).map((s) => s.number)).toEqual([
      1, 9,
    ]);
  });
});

describe("positions", () => {
  it.each([
    [1, 1, 0],
    [2, 1, 7],
    [2, 255, 261],
    [114, 6, 6235],
  ])("%i:%i is line %i and back", (surah, ayah, line) => {
    expect(ayahIndex({ surah, ayah })).toBe(line);
    expect(verseAt(line)).toEqual({ surah, ayah });
  });

  it("walks every line back to its own position", () => {
    for (let line = 0; line < TOTAL_AYAHS; line += 1) expect(ayahIndex(verseAt(line))).toBe(line);
  });

  it.each([6236, -1, 1.5])("refuses line %s", (line) => {
    expect(() => verseAt(line)).toThrow(new RangeError(`ayah index out of range: ${line}`));
  });

  it.each([
    [1, 1, 1],
    [2, 141, 1],
    [2, 142, 2],
    [2, 253, 3],
    [18, 74, 15],
    [18, 75, 16],
    [77, 50, 29],
    [78, 1, 30],
    [114, 6, 30],
  ])("%i:%i lies in juz %i", (surah, ayah, juz) => {
    expect(juzOf({ surah, ayah })).toBe(juz);
  });

  it("strips the number mark after either kind of space and nothing else", () => {
    const lines = readQuranText().split("\n");
    const stripped = lines.map(stripAyahNumber);
    expect(stripped.filter((line) => /[٠-٩]/.test(line))).toEqual([]);
    expect(stripped.filter((line, i) => line + lines[i].slice(line.length) !== lines[i])).toEqual(
      [],
    );
    expect(stripAyahNumber(lines[8].replace("\u00A0", " "))).toBe(stripped[8]);
    expect(stripAyahNumber("\u06DE\u00A0قَالَ ٢٣")).toBe("\u06DE\u00A0قَالَ");
    expect(stripAyahNumber("بلا رقم")).toBe("بلا رقم");
    expect(stripAyahNumber("رقم لاتيني 12")).toBe("رقم لاتيني 12");
  });
});
