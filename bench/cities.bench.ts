// Cost of one keystroke in the city picker: a full `searchCities` over the 163 rows for each
// prefix of queries a user types. Run from ui/:
//   node_modules/.bin/esbuild ../bench/cities.bench.ts --bundle --platform=node --format=esm \
//     --outfile=../bench/out/cities.bench.mjs && node ../bench/out/cities.bench.mjs
import { CITIES } from "../ui/app/models/cities";
import { foldCityText, searchCities } from "../ui/app/models/city_search";
import { nsPerCall } from "./timing";

const ROUNDS = 201;

/** Median microseconds per call of `run` over ROUNDS timed batches, after a warm-up. */
const usPerCall = (run: () => number, calls: number) => nsPerCall(run, calls, ROUNDS) / 1000;

const prefixes = (word: string) => Array.from(word, (_, i) => word.slice(0, i + 1));
const typed = [
  ...prefixes("الرياض"),
  ...prefixes("London"),
  ...prefixes("السعوديه"),
  ...prefixes("مُصْر"),
];

let next = 0;
const keystroke = () => searchCities(typed[next++ % typed.length]).length;

console.log(`rows ${CITIES.length}, ${typed.length} typed prefixes`);
console.log(
  `searchCities per keystroke         ${usPerCall(keystroke, typed.length).toFixed(2).padStart(8)} µs (median)`,
);
console.log(
  `searchCities empty query            ${usPerCall(() => searchCities("").length, 100)
    .toFixed(2)
    .padStart(8)} µs (median)`,
);
// What a keystroke would cost if every row were folded afresh instead of from the cached keys.
const uncached = () => CITIES.filter((c) => foldCityText(c.name).includes("ر")).length;
console.log(
  `folding all 163 names (no cache)    ${usPerCall(uncached, 20).toFixed(2).padStart(8)} µs (median)`,
);
