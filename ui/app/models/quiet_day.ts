// A quiet day: for the rest of the chosen city's day every adhan is a notification only. The
// record keeps the city's date it was asked on, so it ends by itself at the city's midnight and
// holds across restarts.
import { zonedCivilDate, type CivilDate } from "../../prayer/time";
import type { Settings } from "./settings_types";

/** "YYYY-MM-DD", the form the record keeps. */
export function isoCivilDate({ year, month, day }: CivilDate): string {
  const two = (n: number) => String(n).padStart(2, "0");
  return `${String(year).padStart(4, "0")}-${two(month)}-${two(day)}`;
}

export const isIsoCivilDate = (v: unknown): v is string =>
  typeof v === "string" && /^\d{4}-\d{2}-\d{2}$/.test(v);

/** The city's date now; none without a city. */
function cityToday(s: Settings, now: number): string | null {
  return s.location ? isoCivilDate(zonedCivilDate(now, s.location.timeZone)) : null;
}

/** Whether the city's day under way is a quiet one. */
export function isQuietToday(s: Settings, now: number): boolean {
  const today = cityToday(s, now);
  return today !== null && s.quietDay === today;
}

/** The change that makes the rest of the city's day quiet (none without a city). */
export function quietTodayChange(s: Settings, now: number): Partial<Settings> {
  const today = cityToday(s, now);
  return today === null ? {} : { quietDay: today };
}
