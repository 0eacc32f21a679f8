// Cost of one keystroke in the city picker: a full `searchCities` over the 163 rows for each
// prefix of queries a user types. Run from ui/:
//   node_modules/.bin/esbuild ../bench/cities.bench.ts --bundle --platform=node --format=esm \
//     --outfile=../bench/out/cities.bench.mjs && node ../bench/out/cities.bench.mjs
import { CITIES } from "../ui/app/cities";
import { foldCityText, searchCities } from "../ui/app/city_search";

const ROUNDS = 201;

/** Median microseconds per call of `run` over ROUNDS timed batches, after a warm-up. */
function usPerCall(run: () => number, calls: number): number {
  let sink = 0;
  const batch = () => {
    for (let i = 0; i < calls; i++) sink += run();
  };
  for (let r = 0; r < 20; r++) batch();
  const samples: number[] = [];
  for (let r = 0; r < ROUNDS; r++) {
    const start = process.hrtime.bigint();
    batch();
    samples.push(Number(process.hrtime.bigint() - start) / 1000 / calls);
  }
  samples.sort((a, b) => a - b);
  if (sink < 0) console.log(sink);
  return samples[ROUNDS >> 1];
}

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
