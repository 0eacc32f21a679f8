// Writes core/tests/data/soak_week.json, the week of alarm lists the scheduler's soak case replays.
// Run from ui/ after `npm ci`:
//   node_modules/.bin/esbuild ../tools/gen_soak_week.ts --bundle --platform=node \
//     --format=esm --outfile=../tools/out/gen_soak_week.mjs \
//     && node ../tools/out/gen_soak_week.mjs
import { writeFileSync } from "node:fs";
import { soakWeekText } from "../ui/app/testing/soak_week";

// the bundle runs from tools/out/
writeFileSync(new URL("../../core/tests/data/soak_week.json", import.meta.url), soakWeekText());
