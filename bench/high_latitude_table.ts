// Prints the table in bench/notes/high_latitude_rules.md: Fajr and Isha at five far-north places
// on the same days under each high-latitude rule, with the method each country gets
// automatically. Run from ui/:
//   node_modules/.bin/esbuild ../bench/high_latitude_table.ts --bundle --platform=node \
//     --format=esm --outfile=../bench/out/high_latitude_table.mjs && node ../bench/out/high_latitude_table.mjs
import { computeDay, type DayContext } from "../ui/prayer/day_times";
import { MethodCatalogue, resolveMethodId } from "../ui/prayer/methods";
import type { CivilDate } from "../ui/prayer/time";

const PLACES = [
  {
    name: "Oslo",
    country: "NO",
    latitude: 59.9127,
    longitude: 10.7461,
    timeZone: "Europe/Oslo",
  },
  {
    name: "Stockholm",
    country: "SE",
    latitude: 59.3293,
    longitude: 18.0686,
    timeZone: "Europe/Stockholm",
  },
  {
    name: "Helsinki",
    country: "FI",
    latitude: 60.1695,
    longitude: 24.9355,
    timeZone: "Europe/Helsinki",
  },
  {
    name: "Reykjavik",
    country: "IS",
    latitude: 64.1355,
    longitude: -21.8954,
    timeZone: "Atlantic/Reykjavik",
  },
  {
    name: "Edmonton",
    country: "CA",
    latitude: 53.5501,
    longitude: -113.4687,
    timeZone: "America/Edmonton",
  },
];
const DAYS: CivilDate[] = [
  { year: 2025, month: 3, day: 20 },
  { year: 2025, month: 5, day: 15 },
  { year: 2025, month: 6, day: 21 },
  { year: 2025, month: 8, day: 1 },
  { year: 2025, month: 12, day: 21 },
];
const RULES = ["middleofthenight", "seventhofthenight", "twilightangle"] as const;

const clock = (instant: number, timeZone: string) =>
  Number.isNaN(instant)
    ? "—"
    : new Intl.DateTimeFormat("en-GB", {
        timeZone,
        hour: "2-digit",
        minute: "2-digit",
      }).format(instant);

console.log(
  "| Place | Method | Date | Sunset | Sunrise | Middle of the night | One seventh | Twilight angle |",
);
console.log("|---|---|---|---|---|---|---|---|");
for (const place of PLACES) {
  for (const date of DAYS) {
    const cells = RULES.map((rule) => {
      const ctx: DayContext = {
        coordinates: place,
        countryCode: place.country,
        settings: {
          method: "auto",
          madhab: "shafi",
          highLatitudeRule: rule,
          adjustments: {},
          ramadanIshaExtension: false,
        },
      };
      const { times, highLatitude } = computeDay(date, ctx);
      const mark = (moved: boolean | undefined) => (moved ? "*" : "");
      return {
        text: `${clock(times.fajr, place.timeZone)}${mark(highLatitude?.fajr)} / ${clock(times.isha, place.timeZone)}${mark(highLatitude?.isha)}`,
        times,
      };
    });
    const { times } = cells[0];
    const method = MethodCatalogue[resolveMethodId({ method: "auto" }, place.country)].name;
    const day = `${date.year}-${String(date.month).padStart(2, "0")}-${String(date.day).padStart(2, "0")}`;
    console.log(
      `| ${place.name} | ${method} | ${day} | ${clock(times.maghrib, place.timeZone)} | ${clock(times.sunrise, place.timeZone)} | ${cells.map((c) => c.text).join(" | ")} |`,
    );
  }
}
