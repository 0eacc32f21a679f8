// Cost of building the seven-day alarm list the sync sends to the core (budget: 2 ms).
// Run from ui/:
//   node_modules/.bin/esbuild ../bench/schedule.bench.ts --bundle --platform=node --format=esm \
//     --outfile=../bench/out/schedule.bench.mjs && node ../bench/out/schedule.bench.mjs
import { buildAlarms, type ScheduleContext } from "../ui/app/models/schedule";
import { DEFAULT_SETTINGS } from "../ui/app/models/settings";
import { resolveSoundRef } from "../ui/app/models/sound_catalogue";
import { addCivilDays } from "../ui/prayer/time";
import { median, sortedRoundTimes } from "./timing";

const ROUNDS = 301;

function context(everything: boolean): ScheduleContext {
  const alerts = DEFAULT_SETTINGS.alerts;
  const withReminders = Object.fromEntries(
    Object.entries(alerts.prayers).map(([k, v]) => [k, { ...v, reminderMinutes: 10 }]),
  ) as typeof alerts.prayers;
  return {
    coordinates: { latitude: 21.4225, longitude: 39.8262 },
    settings: DEFAULT_SETTINGS.calc,
    countryCode: "SA",
    hijriAdjustment: 0,
    alerts: everything
      ? {
          ...alerts,
          prayers: withReminders,
          sunrise: true,
          azkarMorning: true,
          azkarEvening: true,
        }
      : alerts,
    placeName: "مكة المكرمة",
    timeZone: "Asia/Riyadh",
    numerals: "arab",
    clock: "12h",
    days: 7,
    resolveSound: resolveSoundRef,
  };
}

/** Median and 95th percentile in milliseconds, each round on another start date. */
function measure(c: ScheduleContext): {
  median: number;
  p95: number;
  alarms: number;
} {
  const start = { year: 2025, month: 1, day: 1 };
  let alarms = 0;
  const times = sortedRoundTimes(
    (r) => {
      alarms = buildAlarms(0, addCivilDays(start, r), c).length;
    },
    ROUNDS,
    30,
  );
  return {
    median: median(times) / 1e6,
    p95: times[Math.floor(ROUNDS * 0.95)] / 1e6,
    alarms,
  };
}

for (const [name, c] of [
  ["buildAlarms 7 days, default alerts", context(false)],
  ["buildAlarms 7 days, every alarm kind", context(true)],
] as const) {
  const { median, p95, alarms } = measure(c);
  console.log(
    `${name.padEnd(40)} median ${median.toFixed(3)} ms  p95 ${p95.toFixed(3)} ms  (${alarms} alarms)`,
  );
}
