// Per-call cost of the Hijri converter and of the formatting helpers the home screen calls
// every second. Run from ui/:
//   node_modules/.bin/esbuild ../bench/hijri.bench.ts --bundle --platform=node --format=esm \
//     --outfile=../bench/out/hijri.bench.mjs && node ../bench/out/hijri.bench.mjs
import { gregorianToHijri, hijriToGregorian, isRamadan } from "../ui/prayer/hijri";
import { formatClockTime, formatCountdown } from "../ui/prayer/format";
import { addCivilDays, type CivilDate } from "../ui/prayer/time";
import { nsPerCall } from "./timing";

const BATCH = 10_000;
const ROUNDS = 101;

const perCall = (run: (i: number) => unknown, calls = BATCH) => nsPerCall(run, calls, ROUNDS);

// Dates spread over the whole table so the binary search does not hit one cached path.
const dates: CivilDate[] = [];
for (let i = 0; i < BATCH; i++) {
  dates.push(addCivilDays({ year: 1924, month: 8, day: 1 }, (i * 5_581) % 55_991));
}
const hijriDates = dates.map((d) => gregorianToHijri(d));
const instants = dates.map((_, i) => Date.UTC(2025, 0, 1) + i * 61_001);

const results: [string, number][] = [
  ["gregorianToHijri", perCall((i) => gregorianToHijri(dates[i]))],
  ["hijriToGregorian", perCall((i) => hijriToGregorian(hijriDates[i]))],
  ["isRamadan (adjustment +1)", perCall((i) => isRamadan(dates[i], 1))],
  [
    "formatClockTime Asia/Riyadh 12h arab",
    perCall((i) => formatClockTime(instants[i], { timeZone: "Asia/Riyadh" }), 500),
  ],
  ["formatCountdown arab", perCall((i) => formatCountdown(instants[i] % 86_400_000))],
];
for (const [name, ns] of results) {
  console.log(`${name.padEnd(40)} ${ns.toFixed(1).padStart(8)} ns/call (median)`);
}
