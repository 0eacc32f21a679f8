// Turns the published verse lists into the two line files the program ships. Used by
// tools/gen_quran_data.ts; kept here so the tests can check the shipped files against it.
import { formatDigits } from "../prayer/format";
import { normalizeArabic } from "./normalize";
import { verseAt } from "./positions";
import { TOTAL_AYAHS } from "./surahs";

function verseList(source: unknown, what: string): string[] {
  if (!Array.isArray(source) || source.length !== TOTAL_AYAHS)
    throw new Error(`${what}: expected a list of ${TOTAL_AYAHS} verses`);
  return source.map((line, index) => {
    if (typeof line !== "string" || line.length === 0 || line.includes("\n"))
      throw new Error(`${what}: line ${index} is not a one-line verse`);
    return line;
  });
}

/** The Uthmanic lines untouched, each closed by a no-break space and its number in Arabic-Indic digits. */
export function buildQuranText(published: unknown): string {
  return verseList(published, "Uthmanic text")
    .map((line, index) => `${line}\u00A0${formatDigits(verseAt(index).ayah, "arab")}`)
    .join("\n");
}

/** The simple-script lines in the exact form queries are brought to. */
export function buildSearchIndex(published: unknown): string {
  return verseList(published, "search text").map(normalizeArabic).join("\n");
}
