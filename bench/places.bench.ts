// The city picker over the world's places: reading and indexing the places file when the picker
// opens, and one keystroke of `searchPlaces` over the catalogue and every place, for the shipped
// cut and for smaller and larger ones (made here from the same packages). Run from ui/:
//   node_modules/.bin/esbuild ../bench/places.bench.ts --bundle --platform=node --format=esm \
//     --outfile=../bench/out/places.bench.mjs && node ../bench/out/places.bench.mjs
import { gzipSync } from "node:zlib";
import { createRequire } from "node:module";
import { indexPlaces, searchPlaces } from "../ui/app/places/place_search";
import { buildWorldPlaces, MIN_POPULATION } from "../ui/app/places/world_places_build";
import { publishedSources } from "../ui/app/places/world_places_sources";
import { parseWorldPlaces } from "../ui/app/places/world_places_file";
import { median, nsPerCall, sortedRoundTimes } from "./timing";
import { TYPED_QUERIES } from "./typed_queries";

const sources = publishedSources(createRequire(new URL("../../ui/package.json", import.meta.url)));

const typed = TYPED_QUERIES;

function measure(minPopulation: number) {
  const text = buildWorldPlaces(sources.places, sources.countries, sources.zoneOf, minPopulation);
  const load = sortedRoundTimes(() => indexPlaces(parseWorldPlaces(text)), 15, 2);
  const index = indexPlaces(parseWorldPlaces(text));
  let next = 0;
  const keystroke = () => searchPlaces(typed[next++ % typed.length], index).places.length;
  const perKey = nsPerCall(keystroke, typed.length, 41, 3) / 1e6;
  // the slowest prefix on its own: every place scanned, nothing to stop at
  const worst = nsPerCall(() => searchPlaces("qqqxz", index).places.length, 5, 41, 3) / 1e6;
  const mark = minPopulation === MIN_POPULATION ? " (shipped)" : "";
  console.log(
    `≥ ${String(minPopulation).padStart(6)}${mark.padEnd(10)} ${String(index.data.places.length).padStart(7)} places ` +
      `${(text.length / 1e6).toFixed(2)} MB, gzip ${(gzipSync(text).length / 1e6).toFixed(2)} MB; ` +
      `read + index ${(median(load) / 1e6).toFixed(0)} ms; keystroke ${perKey.toFixed(2)} ms median, ` +
      `no match ${worst.toFixed(2)} ms`,
  );
}

console.log(`${typed.length} typed prefixes (Latin, Arabic, country names, no match)`);
for (const cut of [1000, MIN_POPULATION, 15000]) measure(cut);
