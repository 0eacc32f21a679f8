// The shipped data files read straight from disk, for tests that need the real text.
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { QURAN_TEXT_URL, SEARCH_INDEX_URL } from "../load";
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

/** A fetch that serves the interface's files from disk, as the page's own origin would. */
export async function diskFetch(input: string | URL | Request): Promise<Response> {
  const url = typeof input === "string" ? input : input instanceof URL ? input.pathname : input.url;
  return new Response(readUiFile(url));
}

/** Puts the shipped data into the interface's own loader, as if the tab had fetched it. */
export async function preloadQuranData(): Promise<void> {
  const { quranLoader } = await import("../load");
  const realFetch = globalThis.fetch;
  globalThis.fetch = diskFetch as typeof fetch;
  try {
    await quranLoader.load();
  } finally {
    globalThis.fetch = realFetch;
  }
}
