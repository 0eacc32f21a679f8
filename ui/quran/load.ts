// Brings the two large text files in once, after start-up, and keeps them for the session.
// They are separate files rather than modules so that start-up neither fetches nor parses them.
import quranTextUrl from "../assets/quran/quran-text.txt?url";
import searchIndexUrl from "../assets/quran/search-index.txt?url";
import { parseQuranData, type QuranData } from "./quran_text";

export type TextReader = (url: string) => Promise<string>;

export const QURAN_TEXT_URL = quranTextUrl;
export const SEARCH_INDEX_URL = searchIndexUrl;

export async function fetchText(url: string): Promise<string> {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url}: HTTP ${response.status}`);
  return response.text();
}

export interface QuranLoader {
  /** One shared load; a failure is kept and returned again, never retried. */
  load(): Promise<QuranData>;
  /** The data once it has arrived. */
  loaded(): QuranData | undefined;
}

export function createQuranLoader(read: TextReader = fetchText): QuranLoader {
  let pending: Promise<QuranData> | undefined;
  let data: QuranData | undefined;
  return {
    load() {
      pending ??= Promise.all([read(QURAN_TEXT_URL), read(SEARCH_INDEX_URL)]).then(
        ([text, index]) => (data = parseQuranData(text, index)),
      );
      return pending;
    },
    loaded: () => data,
  };
}
