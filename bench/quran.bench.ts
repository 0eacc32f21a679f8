// Quran search and data costs. Run from ui/:
//   node_modules/.bin/esbuild ../bench/quran.bench.ts --bundle --platform=node --format=esm \
//     --outfile=../bench/out/quran.bench.mjs && node ../bench/out/quran.bench.mjs
import { readFileSync } from "node:fs";
import { parseQuranData } from "../ui/quran/quran_text";
import { findSurahs, parseVerseReference, SEARCH_LIMIT, searchVerses } from "../ui/quran/search";
import { SURAHS } from "../ui/quran/surahs";
import { median, nsPerCall, sortedRoundTimes } from "./timing";

const file = (name: string) =>
  readFileSync(
    new URL(`../ui/assets/quran/${name}`, import.meta.url.replace("/out/", "/")),
    "utf8",
  );
const quranText = file("quran-text.txt");
const searchIndex = file("search-index.txt");

const ms = (ns: number) => `${(ns / 1e6).toFixed(3).padStart(8)} ms`;
const us = (ns: number) => `${(ns / 1e3).toFixed(2).padStart(8)} µs`;

// Splitting both files and building the text view, as the loader does once per session.
const parse = sortedRoundTimes(() => parseQuranData(quranText, searchIndex), 41, 5);
console.log(
  `split + text view (2 files, ${quranText.length + searchIndex.length} chars) ${ms(median(parse))} median, ${ms(parse.at(-1)!)} max`,
);
const { search } = parseQuranData(quranText, searchIndex);

// The most frequent two-letter sequence in the index is the worst common two-letter query.
const counts = new Map<string, number>();
for (const line of search)
  for (const pair of new Set(
    Array.from({ length: line.length - 1 }, (_, i) => line.slice(i, i + 2)),
  ))
    if (!pair.includes(" ")) counts.set(pair, (counts.get(pair) ?? 0) + 1);
const [worstPair, lines] = [...counts].sort((a, b) => b[1] - a[1])[0];

const queries: Array<[string, string]> = [
  [`worst two-letter "${worstPair}" (${lines} lines)`, worstPair],
  ["common word الله", "الله"],
  ["phrase of the Throne Verse", "الله لا اله الا هو الحي القيوم"],
  ["two words apart (all-words pass)", "القيوم كرسيه"],
  ["no match, two passes", "ال زززز"],
];
for (const [label, query] of queries) {
  const found = searchVerses(search, query, SEARCH_LIMIT);
  const ns = nsPerCall(() => searchVerses(search, query, SEARCH_LIMIT).total, 1, 101, 10);
  console.log(`searchVerses ${label.padEnd(40)} ${ms(ns)} median, total ${found.total}`);
}

const prefixes = (word: string) => Array.from(word, (_, i) => word.slice(0, i + 1));
const typed = [...prefixes("سورة البقرة ٢٥٥"), ...prefixes("2:255"), ...prefixes("الكهف")];
let next = 0;
const keystroke = () => {
  const query = typed[next++ % typed.length];
  return (
    (parseVerseReference(query, SURAHS) ? 1 : 0) + findSurahs(query, SURAHS).slice(0, 10).length
  );
};
console.log(
  `parseVerseReference + findSurahs per keystroke ${us(nsPerCall(keystroke, typed.length, 201))} median`,
);
