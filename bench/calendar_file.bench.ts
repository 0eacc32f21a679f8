// The calendar file of the next twelve months (1,825 events): UTC times, and wall-clock times
// with the zone's VTIMEZONE (London: two clock changes). Run from ui/:
//   node_modules/.bin/esbuild ../bench/calendar_file.bench.ts --bundle --platform=node \
//     --format=esm --outfile=../bench/out/calendar_file.bench.mjs && node ../bench/out/calendar_file.bench.mjs
import { DEFAULT_SETTINGS } from "../ui/app/models/settings";
import { prayerCalendar, twelveMonthsFrom } from "../ui/timetable/calendar_file";
import { median, sortedRoundTimes } from "./timing";

const LONDON = {
  cityId: "london",
  name: "لندن",
  latitude: 51.5074,
  longitude: -0.1278,
  country: "GB",
  timeZone: "Europe/London",
};
const dates = twelveMonthsFrom({ year: 2025, month: 3, day: 10 });
const settings = { ...DEFAULT_SETTINGS, location: LONDON };

for (const times of ["utc", "zone"] as const) {
  let bytes = 0;
  const sorted = sortedRoundTimes(
    () => {
      bytes = prayerCalendar({
        dates,
        place: LONDON,
        settings,
        times,
        stamp: Date.now(),
      }).length;
    },
    21,
    3,
  );
  console.log(
    `twelve months, ${times.padEnd(4)} ${(median(sorted) / 1e6).toFixed(1).padStart(6)} ms median ` +
      `(${(sorted[0] / 1e6).toFixed(1)}–${(sorted[sorted.length - 1] / 1e6).toFixed(1)}), ${bytes} characters`,
  );
}
