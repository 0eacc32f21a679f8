// Writes ui/assets/places/world-places.txt from the pinned data packages.
// Run from ui/ after `npm ci`:
//   node_modules/.bin/esbuild ../tools/gen_world_places.ts --bundle --platform=node --format=esm \
//     --outfile=../tools/out/gen_world_places.mjs && node ../tools/out/gen_world_places.mjs
import { mkdirSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { buildWorldPlaces } from "../ui/app/places/world_places_build";
import { publishedSources } from "../ui/app/places/world_places_sources";

// the bundle runs from tools/out/
const ui = new URL("../../ui/", import.meta.url);
const { places, countries, zoneOf } = publishedSources(createRequire(new URL("package.json", ui)));
mkdirSync(new URL("assets/places/", ui), { recursive: true });
writeFileSync(
  new URL("assets/places/world-places.txt", ui),
  buildWorldPlaces(places, countries, zoneOf),
);
