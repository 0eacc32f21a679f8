// Per-call cost of the Hijri converter and of the formatting helpers the home screen calls
// every second. Run from ui/:
//   node_modules/.bin/esbuild ../bench/hijri.bench.ts --bundle --platform=node --format=esm \
//     --outfile=../bench/out/hijri.bench.mjs && node ../bench/out/hijri.bench.mjs
import { gregorianToHijri, hijriToGregorian, isRamadan } from "../ui/prayer/hijri";
import { formatClockTime, formatCountdown } from "../ui/prayer/format";
import { addCivilDays, type CivilDate } from "../ui/prayer/time";

const BATCH = 10_000;
const ROUNDS = 101;

/** Median nanoseconds per call over ROUNDS batches of `calls` calls, after a warm-up. */
function nsPerCall(run: (i: number) => unknown, calls = BATCH): number {
  let sink = 0;
  const batch = () => {
    for (let i = 0; i < calls; i++) if (run(i)) sink++;
  };
  for (let r = 0; r < 20; r++) batch();
  const samples: number[] = [];
  for (let r = 0; r < ROUNDS; r++) {
    const start = process.hrtime.bigint();
    batch();
    samples.push(Number(process.hrtime.bigint() - start) / calls);
  }
  samples.sort((a, b) => a - b);
  if (sink < 0) console.log(sink);
  return samples[ROUNDS >> 1];
}

// Dates spread over the whole table so the binary search does not hit one cached path.
const dates: CivilDate[] = [];
for (let i = 0; i < BATCH; i++) {
  dates.push(addCivilDays({ year: 1924, month: 8, day: 1 }, (i * 5_581) % 55_991));
}
const hijriDates = dates.map((d) => gregorianToHijri(d));
const instants = dates.map((_, i) => Date.UTC(2025, 0, 1) + i * 61_001);

const results: [string, number][] = [
  ["gregorianToHijri", nsPerCall((i) => gregorianToHijri(dates[i]))],
  ["hijriToGregorian", nsPerCall((i) => hijriToGregorian(hijriDates[i]))],
  ["isRamadan (adjustment +1)", nsPerCall((i) => isRamadan(dates[i], 1))],
  [
    "formatClockTime Asia/Riyadh 12h arab",
    nsPerCall((i) => formatClockTime(instants[i], { timeZone: "Asia/Riyadh" }), 500),
  ],
  ["formatCountdown arab", nsPerCall((i) => formatCountdown(instants[i] % 86_400_000))],
];
for (const [name, ns] of results) {
  console.log(`${name.padEnd(40)} ${ns.toFixed(1).padStart(8)} ns/call (median)`);
}
