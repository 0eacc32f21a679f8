// Per-call cost of the prayer-time engine (budget for computeDayTimes: 8 µs median).
// Run from ui/:
//   node_modules/.bin/esbuild ../bench/prayer_engine.bench.ts --bundle --platform=node --format=esm \
//     --outfile=../bench/out/prayer_engine.bench.mjs && node ../bench/out/prayer_engine.bench.mjs
import { CITIES } from "../ui/app/cities";
import {
  buildTimeline,
  computeDayTimes,
  type CalcSettings,
  type DayContext,
} from "../ui/prayer/day_times";
import { gregorianToHijri } from "../ui/prayer/hijri";
import { addCivilDays, type CivilDate } from "../ui/prayer/time";

// Short batches, many of them: on a shared machine most batches then run without being
// preempted, and the median reflects the code rather than the scheduler.
const ROUNDS = 2_001;
const BATCH = 100;

const SETTINGS: CalcSettings = {
  method: "auto",
  madhab: "shafi",
  highLatitudeRule: "auto",
  adjustments: { fajr: 0, sunrise: 0, dhuhr: 0, asr: 0, maghrib: 0, isha: 0 },
  ramadanIshaExtension: true,
};

const contexts: DayContext[] = CITIES.map((city) => ({
  coordinates: { latitude: city.latitude, longitude: city.longitude },
  settings: SETTINGS,
  countryCode: city.country,
  hijriAdjustment: 0,
}));

// The year's days, and a spread of dates and places so no single path stays hot.
const year: CivilDate[] = [];
for (
  let d: CivilDate = { year: 2025, month: 1, day: 1 };
  d.year === 2025;
  d = addCivilDays(d, 1)
) {
  year.push(d);
}
const CALLS = 2_000;
const dates = Array.from(
  { length: CALLS },
  (_, i) => year[(i * 37) % year.length],
);
const places = Array.from(
  { length: CALLS },
  (_, i) => contexts[(i * 13) % contexts.length],
);

let sink = 0;

/** Median nanoseconds per call over ROUNDS batches of `calls` calls, after a warm-up. */
function nsPerCall(run: (i: number) => number, calls = BATCH): number {
  let offset = 0;
  const batch = () => {
    for (let i = 0; i < calls; i++) sink += run((offset + i) % CALLS);
    offset = (offset + calls) % CALLS;
  };
  for (let r = 0; r < 200; r++) batch();
  const samples: number[] = [];
  for (let r = 0; r < ROUNDS; r++) {
    const start = process.hrtime.bigint();
    batch();
    samples.push(Number(process.hrtime.bigint() - start) / calls);
  }
  samples.sort((a, b) => a - b);
  return samples[ROUNDS >> 1];
}

/** Median milliseconds of computing every day of 2025 for every catalogue city. */
function yearForAllPlaces(): number {
  const samples: number[] = [];
  for (let r = 0; r < 7; r++) {
    const start = process.hrtime.bigint();
    for (const ctx of contexts)
      for (const d of year) sink += computeDayTimes(d, ctx).isha;
    samples.push(Number(process.hrtime.bigint() - start) / 1e6);
  }
  samples.sort((a, b) => a - b);
  return samples[samples.length >> 1];
}

const ramadanDay: CivilDate = { year: 2025, month: 3, day: 15 };
const rows: [string, string][] = [
  [
    "computeDayTimes",
    `${(nsPerCall((i) => computeDayTimes(dates[i], places[i]).fajr) / 1000).toFixed(2)} µs/call (median)`,
  ],
  [
    "computeDayTimes, Ramadan, interval method",
    `${(nsPerCall((i) => computeDayTimes(ramadanDay, contexts[0]).isha + i) / 1000).toFixed(2)} µs/call (median)`,
  ],
  [
    "buildTimeline",
    `${(nsPerCall((i) => buildTimeline(dates[i], places[i]).length, 30) / 1000).toFixed(2)} µs/call (median)`,
  ],
  [
    "gregorianToHijri",
    `${nsPerCall((i) => gregorianToHijri(dates[i]).day).toFixed(1)} ns/call (median)`,
  ],
  [
    `a year of days for ${contexts.length} places`,
    `${yearForAllPlaces().toFixed(1)} ms (median of 7)`,
  ],
];
for (const [name, figure] of rows) console.log(`${name.padEnd(44)} ${figure}`);
if (sink === 0.5) console.log("");
