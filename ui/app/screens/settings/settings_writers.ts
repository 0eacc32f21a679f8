// Writers of one sub-record of the settings: each write replaces the sub-record whole, rebuilt
// from the record current at that moment.
import type { CalcSettings, PrayerEvent, PrayerName } from "../../../prayer/day_times";
import type { AlertSettings, PrayerAlert, SettingsStore } from "../../models/settings";
import { useSettingsStore } from "../../services/app_services";

export interface SettingsWriters {
  update: SettingsStore["set"];
  setAlerts(change: Partial<AlertSettings>): void;
  setPrayerAlert(prayer: PrayerName, change: Partial<PrayerAlert>): void;
  setCalc(change: Partial<CalcSettings>): void;
  setAdjustment(event: PrayerEvent, minutes: number): void;
}

function subRecordWriters(update: SettingsStore["set"]): SettingsWriters {
  return {
    update,
    setAlerts(change) {
      update((s) => ({ alerts: { ...s.alerts, ...change } }));
    },
    setPrayerAlert(prayer, change) {
      update((s) => ({
        alerts: {
          ...s.alerts,
          prayers: { ...s.alerts.prayers, [prayer]: { ...s.alerts.prayers[prayer], ...change } },
        },
      }));
    },
    setCalc(change) {
      update((s) => ({ calc: { ...s.calc, ...change } }));
    },
    setAdjustment(event, minutes) {
      update((s) => ({
        calc: { ...s.calc, adjustments: { ...s.calc.adjustments, [event]: minutes } },
      }));
    },
  };
}

/** The writers over the page's settings store. */
export function useSettingsWriters(): SettingsWriters {
  return subRecordWriters(useSettingsStore().set);
}
