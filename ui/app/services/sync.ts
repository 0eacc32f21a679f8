// Keeps the native core in step with the settings: playback preferences, the seven-day alarm
// list and the start-with-system registration. Runs on timers; when the core refuses the
// preferences or the schedule, the sync state says why (the home screen tells the user) and the
// next round sends them again.
import { zonedCivilDate } from "../../prayer/time";
import type { AppServices } from "./app_services";
import { buildAlarms, type ScheduleContext } from "../models/schedule";
import type { SavedLocation, Settings } from "../models/settings";
import { resolveSoundRef } from "../models/sound_catalogue";
import { quietTodayChange } from "../models/quiet_day";
import { refusalOf } from "../models/sync_state";
import { startTrayTooltip } from "./tray_tooltip";

const SYNC_DEBOUNCE_MS = 500;
const SYNC_PERIOD_MS = 1_800_000;
const SCHEDULE_DAYS = 7;

/** What the alarm builder needs from the settings of a chosen city. */
export function scheduleContext(s: Settings, location: SavedLocation): ScheduleContext {
  return {
    coordinates: location,
    settings: s.calc,
    countryCode: location.country,
    hijriAdjustment: s.hijriAdjustment,
    alerts: s.alerts,
    placeName: location.name,
    timeZone: location.timeZone,
    numerals: s.numerals,
    clock: s.clock,
    days: SCHEDULE_DAYS,
    quietDay: s.quietDay,
    resolveSound: resolveSoundRef,
  };
}

/**
 * Pushes preferences, then the whole schedule; the core replaces what it had. A refused
 * preference does not hold back the schedule: both are sent, then the first refusal is thrown.
 */
export async function syncSchedule({ bridge, settings }: AppServices): Promise<void> {
  const s = settings.get();
  const refusals: unknown[] = [];
  const note = (error: unknown) => void refusals.push(error);
  await bridge.setPreferences(s.volume, s.showWindowOnAdhan).catch(note);
  if (s.location) {
    const now = Date.now();
    const today = zonedCivilDate(now, s.location.timeZone);
    await bridge.setSchedule(buildAlarms(now, today, scheduleContext(s, s.location))).catch(note);
  } else {
    await bridge.setSchedule([]).catch(note);
  }
  if (refusals.length > 0) throw refusals[0];
}

/** The settings watcher and the tray tooltip's clock; started once by the page's entry point. */
export function startBackgroundSync(services: AppServices): void {
  const { bridge, settings, sync } = services;
  const runSync = () =>
    syncSchedule(services).then(
      () => sync.set({ refusal: null }),
      (error: unknown) => {
        console.error("sync failed", error);
        sync.set(({ refusal, episode }) => ({
          refusal: refusalOf(error),
          episode: refusal ? episode : episode + 1,
        }));
      },
    );
  const followAutostart = (enabled: boolean) =>
    bridge.applyAutostart(enabled).catch(() => {
      // the registration is retried at the next change or start
    });

  void runSync();
  let autostart = settings.get().autostart;
  void followAutostart(autostart);

  let pending: ReturnType<typeof setTimeout> | undefined;
  settings.subscribe((s) => {
    if (s.autostart !== autostart) {
      autostart = s.autostart;
      void followAutostart(autostart);
    }
    // one sync for a burst of changes, half a second after the last
    clearTimeout(pending);
    pending = setTimeout(() => void runSync(), SYNC_DEBOUNCE_MS);
  });
  setInterval(() => void runSync(), SYNC_PERIOD_MS);
  // the tray's «إسكات أذان اليوم»: the city's day is the page's to know
  void bridge.listen("quiet-day-requested", () =>
    settings.set((s) => quietTodayChange(s, Date.now())),
  );
  startTrayTooltip(services);
}
