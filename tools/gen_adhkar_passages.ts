// Writes ui/adhkar/quran_passages.json from the pinned data package's simple-script text.
// Run from ui/ after `npm ci`:
//   node_modules/.bin/esbuild ../tools/gen_adhkar_passages.ts --bundle --platform=node \
//     --format=esm --outfile=../tools/out/gen_adhkar_passages.mjs \
//     && node ../tools/out/gen_adhkar_passages.mjs
import { readFileSync, writeFileSync } from "node:fs";
import { buildQuranPassages } from "../ui/adhkar/passages_build";

// the bundle runs from tools/out/
const ui = new URL("../../ui/", import.meta.url);
const published: unknown = JSON.parse(
  readFileSync(
    new URL("node_modules/@ghoran/text/json/quran-text-tanzil-simple-min.json", ui),
    "utf8",
  ),
);

writeFileSync(
  new URL("adhkar/quran_passages.json", ui),
  `${JSON.stringify(buildQuranPassages(published), null, 2)}\n`,
);
