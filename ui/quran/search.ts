// The three readings of one query: a verse reference, surah names or numbers, verse words.
import { normalizeArabic } from "./normalize";
import type { SurahInfo, VerseRef } from "./surahs";

export const SEARCH_LIMIT = 150;

export interface SearchHit {
  /** Line of the verse in the index and the text. */
  index: number;
  /** Where the match begins in the index line. */
  at: number;
}

export interface VerseSearch {
  results: SearchHit[];
  total: number;
}

const NUMBER_PAIR = /^(\d{1,3}) *[: ] *(\d{1,3})$/;
// lazy name part: the shortest text before the final spaces and digits
const NAME_AND_VERSE = /^(?:سوره +)?(.+?) +(\d{1,3})$/;
const SURAH_WORD = /^سوره +/;
const SURAH_NUMBER = /^\d{1,3}$/;

// Normalised names, computed once per table.
const normalisedNames = new WeakMap<readonly SurahInfo[], string[]>();
function namesOf(surahs: readonly SurahInfo[]): string[] {
  let names = normalisedNames.get(surahs);
  if (!names) {
    names = surahs.map((surah) => normalizeArabic(surah.name));
    normalisedNames.set(surahs, names);
  }
  return names;
}

export function parseVerseReference(query: string, surahs: readonly SurahInfo[]): VerseRef | null {
  const n = normalizeArabic(query);
  let surah = 0;
  let ayah = 0;
  const pair = NUMBER_PAIR.exec(n);
  const named = pair ? null : NAME_AND_VERSE.exec(n);
  if (pair) {
    surah = Number(pair[1]);
    ayah = Number(pair[2]);
  } else if (named) {
    const name = named[1];
    const withoutArticle = name.startsWith("ال") ? name.slice(2) : null;
    const at = namesOf(surahs).findIndex((full) => full === name || full === withoutArticle);
    if (at >= 0) surah = surahs[at].number;
    ayah = Number(named[2]);
  }
  if (surah === 0 || ayah === 0) return null;
  const info = surahs.find((row) => row.number === surah);
  return info && ayah <= info.ayahs ? { surah, ayah } : null;
}

export function findSurahs(query: string, surahs: readonly SurahInfo[]): SurahInfo[] {
  const n = normalizeArabic(query).replace(SURAH_WORD, "");
  if (n === "") return [];
  if (SURAH_NUMBER.test(n)) {
    const number = Number(n);
    return surahs.filter((surah) => surah.number === number);
  }
  const names = namesOf(surahs);
  return surahs.filter((_, i) => names[i].includes(n));
}

export function searchVerses(lines: readonly string[], query: string, limit: number): VerseSearch {
  const q = normalizeArabic(query);
  const results: SearchHit[] = [];
  let total = 0;
  if (q.length < 2) return { results, total };
  const list = (index: number, at: number) => {
    total++;
    if (results.length < limit) results.push({ index, at });
  };

  for (let index = 0; index < lines.length; index++) {
    const at = lines[index].indexOf(q);
    if (at >= 0) list(index, at);
  }
  if (total > 0) return { results, total };

  const words = q.split(" ").filter((word) => word.length > 1);
  if (words.length < 2) return { results, total };
  for (let index = 0; index < lines.length; index++) {
    const line = lines[index];
    if (words.every((word) => line.includes(word))) list(index, line.indexOf(words[0]));
  }
  return { results, total };
}
