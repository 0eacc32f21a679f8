// The shape of the user's settings record, apart from its defaults and its reading, so the
// modules those need can name the types without importing them back.
import type { CalcSettings, PrayerName } from "../../prayer/day_times";
import type { ClockStyle, Numerals } from "../../prayer/format";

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
  /** The recording of each prayer's adhan. */
  adhanSounds: Record<PrayerName, SoundChoice>;
  /** The short adhan's recording; none: the short version of the prayer's own. */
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
  /** The city's date ("YYYY-MM-DD") whose adhans are notifications only; none for none. */
  quietDay: string | null;
  /** midnight and the last third of the night under the day's times */
  showNightTimes: boolean;
}
