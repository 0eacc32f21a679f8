// The user's prayer-side choices: one record, loaded once, saved whole after every change.
import { DEFAULT_CALC_SETTINGS } from "../../prayer/day_times";
import { catalogueChoice, SOUND_CATALOGUE } from "./sound_catalogue";
import { checkedSettings } from "./settings_check";
import type { Settings, PrayerAlert, SoundChoice } from "./settings_types";
import { createPersistentStore, type PersistentStore } from "./store";

export type * from "./settings_types";

export const SETTINGS_KEY = "noorvia-desktop-settings";

const adhanAlert = (): PrayerAlert => ({ mode: "adhan", reminderMinutes: 0 });
const DEFAULT_ADHAN: SoundChoice = catalogueChoice(SOUND_CATALOGUE.default) ?? { kind: "system" };
const DEFAULT_FAJR_ADHAN: SoundChoice =
  catalogueChoice(SOUND_CATALOGUE.defaultFajr) ?? DEFAULT_ADHAN;

export const DEFAULT_SETTINGS: Settings = {
  location: null,
  calc: DEFAULT_CALC_SETTINGS,
  hijriAdjustment: 0,
  numerals: "arab",
  clock: "12h",
  alerts: {
    enabled: true,
    prayers: {
      fajr: adhanAlert(),
      dhuhr: adhanAlert(),
      asr: adhanAlert(),
      maghrib: adhanAlert(),
      isha: adhanAlert(),
    },
    sunrise: false,
    adhanSounds: {
      fajr: DEFAULT_FAJR_ADHAN,
      dhuhr: DEFAULT_ADHAN,
      asr: DEFAULT_ADHAN,
      maghrib: DEFAULT_ADHAN,
      isha: DEFAULT_ADHAN,
    },
    shortSound: null,
    azkarMorning: false,
    azkarEvening: false,
  },
  volume: 0.9,
  showWindowOnAdhan: true,
  autostart: true,
  showPhotos: true,
  quietDay: null,
  showNightTimes: false,
};

/**
 * Lays a stored record over the defaults. Every known field is checked (a bad one falls back to
 * its default, the rest is kept); `calc` (with its adjustments) and `alerts` (with its prayers)
 * merge a level deeper; unknown fields stay so an older or newer record round-trips without loss.
 */
export function mergeSettings(
  stored: Record<string, unknown>,
  defaults: Settings = DEFAULT_SETTINGS,
): Settings {
  return checkedSettings(stored, defaults);
}

export type SettingsStore = PersistentStore<Settings>;

/** The settings as stored, laid over the defaults; made once per page by its entry point. */
export function createSettingsStore(): SettingsStore {
  return createPersistentStore(SETTINGS_KEY, DEFAULT_SETTINGS, mergeSettings);
}
