// A city as the page stores it in its settings, and the schedule the core should hold for it.
import { CITIES } from "../../ui/app/models/cities";
import { buildAlarms } from "../../ui/app/models/schedule";
import { DEFAULT_SETTINGS, SETTINGS_KEY, type SavedLocation } from "../../ui/app/models/settings";
import type { Alarm } from "../../ui/app/services/bridge";
import { scheduleContext } from "../../ui/app/services/sync";
import { zonedCivilDate } from "../../ui/prayer/time";
import { stopEverything } from "./harness/cleanup";
import { waitFor } from "./harness/commands";
import type { Session } from "./harness/webdriver";

const {
  id: cityId,
  name,
  latitude,
  longitude,
  country,
  timeZone,
} = CITIES.find((c) => c.id === "cairo")!;
export const CAIRO = { cityId, name, latitude, longitude, country, timeZone };

/**
 * Removes the page's stored settings: the profile is shared by every case of the run, so a case
 * that stores a place leaves none behind for a first-run case. A session already gone is fine.
 */
export async function forgetStoredSettings(session: Session | undefined): Promise<void> {
  await session?.execute("localStorage.removeItem(arguments[0])", [SETTINGS_KEY]).catch(() => {});
}

/** After a case that stored a place: its settings forgotten, its session ended, all stopped. */
export async function endCaseForgetting(session: Session | undefined): Promise<void> {
  await forgetStoredSettings(session);
  await session?.end();
  await stopEverything();
}

/** The alarm the core should name next with `location` stored, from the page's own builder. */
export function expectedNextAlarm(now: number, location: SavedLocation): Alarm | undefined {
  const stored = { ...DEFAULT_SETTINGS, location };
  const today = zonedCivilDate(now, location.timeZone);
  return buildAlarms(now, today, scheduleContext(stored, location)).find((a) => a.triggerAt > now);
}

/** The core's next alarm, once the page's schedule has reached it. */
export function nextAlarmInCore(session: Session): Promise<Alarm> {
  return waitFor(
    "the page's schedule in the core",
    async () => {
      const answer = await session.invoke("next_alarm");
      return answer.ok && answer.value !== null ? (answer.value as Alarm) : undefined;
    },
    15_000,
  );
}
