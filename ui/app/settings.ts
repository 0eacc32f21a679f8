// The user's prayer-side choices: one record, loaded once, saved whole after every change.
import type { CalcSettings, PrayerName } from "../prayer/day_times";
import type { ClockStyle, Numerals } from "../prayer/format";
import { catalogueChoice, SOUND_CATALOGUE } from "./sound_catalogue";
import { checkedSettings } from "./settings_check";
import {
  createPersistentStore,
  loadStoredState,
  type Listener,
  type StoreChange,
} from "./store";

export const SETTINGS_KEY = "noorvia-desktop-settings";

export interface SavedLocation {
  cityId: string;
  name: string;
  latitude: number;
  longitude: number;
  country: string;
  timeZone: string;
}

export type SoundChoice =
  | { kind: "system" }
  | { kind: "bundled"; id: string; name: string }
  | { kind: "file"; uri: string; name: string };

export type PrayerMode = "adhan" | "short" | "notification" | "off";

export interface PrayerAlert {
  mode: PrayerMode;
  /** Minutes before the prayer for an extra reminder; 0 (or absent in an old record) for none. */
  reminderMinutes: number;
}

export interface AlertSettings {
  enabled: boolean;
  prayers: Record<PrayerName, PrayerAlert>;
  sunrise: boolean;
  adhanSound: SoundChoice;
  fajrSound: SoundChoice | null;
  shortSound: SoundChoice | null;
  azkarMorning: boolean;
  azkarEvening: boolean;
}

export interface Settings {
  location: SavedLocation | null;
  calc: CalcSettings;
  hijriAdjustment: number;
  numerals: Numerals;
  clock: ClockStyle;
  alerts: AlertSettings;
  volume: number;
  showWindowOnAdhan: boolean;
  autostart: boolean;
  showPhotos: boolean;
}

const adhanAlert = (): PrayerAlert => ({ mode: "adhan", reminderMinutes: 0 });

export const DEFAULT_SETTINGS: Settings = {
  location: null,
  calc: {
    method: "auto",
    madhab: "shafi",
    highLatitudeRule: "auto",
    adjustments: { fajr: 0, sunrise: 0, dhuhr: 0, asr: 0, maghrib: 0, isha: 0 },
    ramadanIshaExtension: true,
  },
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
    adhanSound: catalogueChoice(SOUND_CATALOGUE.default) ?? { kind: "system" },
    fajrSound: catalogueChoice(SOUND_CATALOGUE.defaultFajr),
    shortSound: null,
    azkarMorning: false,
    azkarEvening: false,
  },
  volume: 0.9,
  showWindowOnAdhan: true,
  autostart: true,
  showPhotos: true,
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

/** Reads the stored record; missing or unreadable text gives the defaults, silently. */
export function loadSettings(): Settings {
  return loadStoredState(SETTINGS_KEY, DEFAULT_SETTINGS, mergeSettings);
}

// Loaded when this module is first imported, so before any screen reads it.
const store = createPersistentStore(SETTINGS_KEY, DEFAULT_SETTINGS, mergeSettings);

export function getSettings(): Settings {
  return store.get();
}

export function updateSettings(change: StoreChange<Settings>): void {
  store.set(change);
}

export function subscribeSettings(listener: Listener<Settings>): () => void {
  return store.subscribe(listener);
}
