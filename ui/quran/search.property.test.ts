// Queries are typed by people: any text, in any script, with any marks. Normalising must settle
// in one pass, and a verse reference is either in range or refused, never thrown.
import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { formatDigits } from "../prayer/format";
import { normalizeArabic } from "./normalize";
import { parseVerseReference } from "./search";
import { SURAHS } from "./surahs";

// Arabic letters, marks and digits, the folded letter forms, punctuation, spaces of every kind
// and stray surrogates, mixed with any text at all.
const arabicish = fc.string({
  unit: fc.oneof(
    fc.integer({ min: 0x0600, max: 0x06ff }).map((c) => String.fromCharCode(c)),
    fc.constantFrom(" ", "\u00a0", "\t", "\n", ":", "-", "\u200f", "\ud800", "\udfff", "١", "٣"),
    fc.constantFrom(...SURAHS.slice(0, 10).map((s) => s.name + " ")),
    fc.string({ unit: "binary", maxLength: 2 }),
  ),
  maxLength: 40,
});
const anyQuery = fc.oneof(arabicish, fc.string({ unit: "grapheme" }), fc.string());

// what normalising leaves: letters, numbers, colons and single inner spaces, with no mark, no
// tatweel, no folded letter form and no Arabic-Indic digit
const FOLDED_AWAY =
  /[\u0610-\u061A\u064B-\u065F\u0670\u06D6-\u06ED\u0640\u0622\u0623\u0625\u0671\u0649\u0629\u0624\u0626\u0660-\u0669]/;
const ALLOWED = /^(?:[\p{L}\p{N}:]+(?: [\p{L}\p{N}:]+)*)?$/u;

describe("normalizeArabic", () => {
  it("settles in one pass and leaves only the search alphabet", () => {
    fc.assert(
      fc.property(anyQuery, (text) => {
        const once = normalizeArabic(text);
        expect(normalizeArabic(once)).toBe(once);
        expect(once).toMatch(ALLOWED);
        expect(once).not.toMatch(FOLDED_AWAY);
      }),
      { numRuns: 3000 },
    );
  }, 60_000);
});

describe("parseVerseReference", () => {
  it("never throws, and whatever it accepts is a verse that exists", () => {
    fc.assert(
      fc.property(anyQuery, (text) => {
        const ref = parseVerseReference(text, SURAHS);
        if (ref === null) return;
        const surah = SURAHS[ref.surah - 1];
        expect(surah?.number).toBe(ref.surah);
        expect(Number.isInteger(ref.ayah) && ref.ayah >= 1 && ref.ayah <= surah.ayahs).toBe(true);
      }),
      { numRuns: 3000 },
    );
  }, 60_000);

  it("finds every verse by number pair and by name, and refuses the verse after the last", () => {
    const surahAndAyah = fc
      .integer({ min: 0, max: SURAHS.length - 1 })
      .chain((i) =>
        fc.tuple(fc.constant(SURAHS[i]), fc.integer({ min: 1, max: SURAHS[i].ayahs + 1 })),
      );
    fc.assert(
      fc.property(surahAndAyah, fc.boolean(), ([surah, ayah], arabicDigits) => {
        const digits = (n: number) => formatDigits(n, arabicDigits ? "arab" : "latn");
        const expected = ayah <= surah.ayahs ? { surah: surah.number, ayah } : null;
        expect(parseVerseReference(`${digits(surah.number)}:${digits(ayah)}`, SURAHS)).toEqual(
          expected,
        );
        expect(parseVerseReference(`سورة ${surah.name} ${digits(ayah)}`, SURAHS)).toEqual(expected);
      }),
      { numRuns: 1000 },
    );
  });
});
