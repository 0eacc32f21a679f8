import { describe, expect, it } from "vitest";
import {
  countPhrase,
  DAYS,
  FILES,
  MINUTES,
  nounAfterDigits,
  REMEMBRANCES,
  RESULTS,
  VERSES,
  type CountedNoun,
} from "./counted";

// The agreement rule written out by hand, so a runtime whose plural rules for Arabic are missing
// or different is caught rather than trusted.
function expectedForm(n: number): keyof CountedNoun {
  const lastTwo = n % 100;
  if (n === 1) return "one";
  if (n === 2) return "two";
  if (lastTwo >= 3 && lastTwo <= 10) return "few";
  if (lastTwo >= 11) return "many";
  return "other";
}

const NOUNS: Array<[string, CountedNoun]> = [
  ["verses", VERSES],
  ["remembrances", REMEMBRANCES],
  ["minutes", MINUTES],
  ["days", DAYS],
  ["results", RESULTS],
  ["files", FILES],
];

describe("counted nouns", () => {
  it.each(NOUNS)("%s agree with every count from 0 to 1,000", (_, noun) => {
    for (let n = 0; n <= 1000; n += 1) {
      const form = expectedForm(n);
      const expected = form === "one" || form === "two" ? noun[form] : `${n} ${noun[form]}`;
      expect(countPhrase(n, noun, "latn"), `count ${n}`).toBe(expected);
    }
  });

  it.each([
    [1, VERSES, "آية واحدة"],
    [2, VERSES, "آيتان"],
    [7, VERSES, "٧ آيات"],
    [109, VERSES, "١٠٩ آيات"],
    [286, VERSES, "٢٨٦ آية"],
    [8, REMEMBRANCES, "٨ أذكار"],
    [13, REMEMBRANCES, "١٣ ذكراً"],
    [100, REMEMBRANCES, "١٠٠ ذكر"],
    [10, MINUTES, "١٠ دقائق"],
    [60, MINUTES, "٦٠ دقيقة"],
    [0, RESULTS, "٠ نتيجة"],
    [1000, FILES, "١٠٠٠ ملف"],
  ])("%i of a noun reads as a speaker says it", (n, noun, phrase) => {
    expect(countPhrase(n, noun)).toBe(phrase);
  });

  it("gives the noun after written digits without a second «one»", () => {
    expect([1, 2, 3, 11, 100].map((n) => nounAfterDigits(n, DAYS))).toEqual([
      "يوم",
      "يومان",
      "أيام",
      "يوماً",
      "يوم",
    ]);
  });
});
