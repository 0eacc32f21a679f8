// The night's midnight and the start of its last third, the night running from Maghrib to the
// next Fajr.
import type { TimelineEntry } from "../../prayer/day_times";
import { addCivilDays, sameCivilDate, type CivilDate, type Instant } from "../../prayer/time";

export interface NightTimes {
  midnight: Instant;
  lastThird: Instant;
}

/** Null when either end of the night does not exist. */
export function nightTimes(maghrib: Instant, nextFajr: Instant): NightTimes | null {
  const length = nextFajr - maghrib;
  if (!(length > 0)) return null;
  return { midnight: maghrib + length / 2, lastThird: maghrib + (length * 2) / 3 };
}

/** The night after `today`'s Maghrib, read from a timeline that holds the next day. */
export function nightAfter(
  today: CivilDate,
  timeline: readonly TimelineEntry[],
): NightTimes | null {
  const tomorrow = addCivilDays(today, 1);
  const at = (event: string, date: CivilDate) =>
    timeline.find((e) => e.event === event && sameCivilDate(e.date, date))?.time ?? NaN;
  return nightTimes(at("maghrib", today), at("fajr", tomorrow));
}
