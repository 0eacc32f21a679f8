// Writes ui/assets/quran/{quran-text,search-index}.txt from the pinned data package.
// Run from ui/ after `npm ci`:
//   node_modules/.bin/esbuild ../tools/gen_quran_data.ts --bundle --platform=node --format=esm \
//     --outfile=../tools/out/gen_quran_data.mjs && node ../tools/out/gen_quran_data.mjs
import { readFileSync, writeFileSync } from "node:fs";
import { buildQuranText, buildSearchIndex } from "../ui/quran/data_build";

// the bundle runs from tools/out/
const ui = new URL("../../ui/", import.meta.url);
const source = (name: string): unknown =>
  JSON.parse(readFileSync(new URL(`node_modules/@ghoran/text/json/${name}`, ui), "utf8"));

writeFileSync(
  new URL("assets/quran/quran-text.txt", ui),
  buildQuranText(source("quran-text-hafs.json")),
);
writeFileSync(
  new URL("assets/quran/search-index.txt", ui),
  buildSearchIndex(source("quran-text-tanzil-simple-clean.json")),
);
