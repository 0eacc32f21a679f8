// The shipped data files read straight from disk, for tests that need the real text.
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { QURAN_TEXT_URL, SEARCH_INDEX_URL, type QuranLoader } from "../load";
import { parseQuranData, type QuranData } from "../quran_text";

const UI = join(dirname(fileURLToPath(import.meta.url)), "../..");

/** What a fetch of one of the interface's own URLs would return. */
export function readUiFile(url: string): string {
  return readFileSync(join(UI, url), "utf8");
}

export const readQuranText = () => readUiFile(QURAN_TEXT_URL);
export const readSearchIndex = () => readUiFile(SEARCH_INDEX_URL);

let cached: QuranData | undefined;
export function shippedQuranData(): QuranData {
  cached ??= parseQuranData(readQuranText(), readSearchIndex());
  return cached;
}

/** A tab's loader that already holds the shipped data, as once the tab has fetched it. */
export function shippedQuranLoader(): QuranLoader {
  const data = shippedQuranData();
  return { load: () => Promise.resolve(data), loaded: () => data };
}
