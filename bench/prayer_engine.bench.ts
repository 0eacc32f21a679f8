// Per-call cost of the prayer-time engine (budget for computeDayTimes: 8 µs median).
// Run from ui/:
//   node_modules/.bin/esbuild ../bench/prayer_engine.bench.ts --bundle --platform=node --format=esm \
//     --outfile=../bench/out/prayer_engine.bench.mjs && node ../bench/out/prayer_engine.bench.mjs
import { CITIES } from "../ui/app/models/cities";
import {
  buildTimeline,
  computeDayTimes,
  DEFAULT_CALC_SETTINGS,
  type DayContext,
} from "../ui/prayer/day_times";
import { gregorianToHijri } from "../ui/prayer/hijri";
import { addCivilDays, type CivilDate } from "../ui/prayer/time";
import { median, nsPerCall, sortedRoundTimes } from "./timing";

// Short batches, many of them: on a shared machine most batches then run without being
// preempted, and the median reflects the code rather than the scheduler.
const ROUNDS = 2_001;
const BATCH = 100;

const SETTINGS = DEFAULT_CALC_SETTINGS;

const contexts: DayContext[] = CITIES.map((city) => ({
  coordinates: { latitude: city.latitude, longitude: city.longitude },
  settings: SETTINGS,
  countryCode: city.country,
  hijriAdjustment: 0,
}));

// The year's days, and a spread of dates and places so no single path stays hot.
const year: CivilDate[] = [];
for (let d: CivilDate = { year: 2025, month: 1, day: 1 }; d.year === 2025; d = addCivilDays(d, 1)) {
  year.push(d);
}
const CALLS = 2_000;
const dates = Array.from({ length: CALLS }, (_, i) => year[(i * 37) % year.length]);
const places = Array.from({ length: CALLS }, (_, i) => contexts[(i * 13) % contexts.length]);

let sink = 0;

/**
 * Median nanoseconds per call over ROUNDS batches of `calls` calls, after a warm-up; `run` gets
 * the next of the CALLS spread indices, continuing from one batch to the next.
 */
function spreadNsPerCall(run: (i: number) => number, calls = BATCH): number {
  let next = 0;
  return nsPerCall(() => (sink += run(next++ % CALLS)), calls, ROUNDS, 200);
}

/** Median milliseconds of computing every day of 2025 for every catalogue city. */
function yearForAllPlaces(): number {
  const yearForAll = () => {
    for (const ctx of contexts) for (const d of year) sink += computeDayTimes(d, ctx).isha;
  };
  return median(sortedRoundTimes(yearForAll, 7, 0)) / 1e6;
}

const ramadanDay: CivilDate = { year: 2025, month: 3, day: 15 };
const rows: [string, string][] = [
  [
    "computeDayTimes",
    `${(spreadNsPerCall((i) => computeDayTimes(dates[i], places[i]).fajr) / 1000).toFixed(2)} µs/call (median)`,
  ],
  [
    "computeDayTimes, Ramadan, interval method",
    `${(spreadNsPerCall((i) => computeDayTimes(ramadanDay, contexts[0]).isha + i) / 1000).toFixed(2)} µs/call (median)`,
  ],
  [
    "buildTimeline",
    `${(spreadNsPerCall((i) => buildTimeline(dates[i], places[i]).length, 30) / 1000).toFixed(2)} µs/call (median)`,
  ],
  [
    "gregorianToHijri",
    `${spreadNsPerCall((i) => gregorianToHijri(dates[i]).day).toFixed(1)} ns/call (median)`,
  ],
  [
    `a year of days for ${contexts.length} places`,
    `${yearForAllPlaces().toFixed(1)} ms (median of 7)`,
  ],
];
for (const [name, figure] of rows) console.log(`${name.padEnd(44)} ${figure}`);
if (sink === 0.5) console.log("");
