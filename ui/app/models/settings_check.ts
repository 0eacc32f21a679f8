// Reads a stored settings record field by field. Stored text may come from another version, a
// hand edit or a write cut short; one bad field must neither blank a screen nor stop the alarms,
// and must not cost the user the fields that are fine. A field of the wrong type, or holding a
// value this program never writes, falls back to its default; the rest is kept as stored, and
// fields the defaults do not know are kept too, so they are written back with the record.
import { FIVE_PRAYERS, PRAYER_EVENTS, isHighLatitudeRule } from "../../prayer/day_times";
import { isMethodId } from "../../prayer/methods";
import type { PrayerAlert, SavedLocation, Settings, SoundChoice } from "./settings_types";
import { isIsoCivilDate } from "./quiet_day";
import {
  HIJRI_ADJUSTMENT_RANGE,
  REMINDER_CHOICES,
  TIME_ADJUSTMENT_RANGE,
  VOLUME_RANGE,
  type NumberRange,
} from "./settings_ranges";
import { catalogueChoice, SOUND_CATALOGUE } from "./sound_catalogue";
import { isPlainRecord } from "./store";

type Check<T> = (stored: unknown, fallback: T) => T;
type Checks<T> = { [K in keyof T]-?: Check<T[K]> };

/** The stored value when `ok` accepts it, else the fallback. */
const valid =
  <T>(ok: (value: unknown) => boolean): Check<T> =>
  (stored, fallback) =>
    ok(stored) ? (stored as T) : fallback;

const isText = (v: unknown): v is string => typeof v === "string";
const isFlag = (v: unknown) => typeof v === "boolean";
const isOneOf =
  (...values: unknown[]) =>
  (v: unknown) =>
    values.includes(v);
const isNumberIn = (min: number, max: number) => (v: unknown) =>
  typeof v === "number" && Number.isFinite(v) && v >= min && v <= max;
const isWholeIn =
  ({ min, max }: NumberRange) =>
  (v: unknown) =>
    Number.isInteger(v) && isNumberIn(min, max)(v);

/** A zone name the page's clock accepts. */
export function isTimeZone(v: unknown): boolean {
  if (!isText(v) || v === "") return false;
  try {
    new Intl.DateTimeFormat("en", { timeZone: v });
    return true;
  } catch {
    return false;
  }
}

export function isSavedLocation(v: unknown): v is SavedLocation {
  return (
    isPlainRecord(v) &&
    isText(v.cityId) &&
    isText(v.name) &&
    isNumberIn(-90, 90)(v.latitude) &&
    isNumberIn(-180, 180)(v.longitude) &&
    isText(v.country) &&
    isTimeZone(v.timeZone)
  );
}

/** A sound that can still be played: a bundled id must be one the catalogue carries. */
export function isSoundChoice(v: unknown): v is SoundChoice {
  if (!isPlainRecord(v)) return false;
  switch (v.kind) {
    case "system":
      return true;
    case "bundled":
      return isText(v.id) && catalogueChoice(v.id) !== null && isText(v.name);
    case "file":
      return isText(v.uri) && v.uri !== "" && isText(v.name);
    default:
      return false;
  }
}

const orNull = (ok: (v: unknown) => boolean) => (v: unknown) => v === null || ok(v);

/** Defaults laid under the stored record, then every known field checked on its own. */
function checkRecord<T extends object>(stored: unknown, defaults: T, checks: Checks<T>): T {
  if (!isPlainRecord(stored)) return defaults;
  const record: Record<string, unknown> = { ...defaults, ...stored };
  for (const key of Object.keys(checks) as (keyof T & string)[]) {
    record[key] = key in stored ? checks[key](stored[key], defaults[key]) : defaults[key];
  }
  return record as T;
}

const REMINDER_MINUTES: NumberRange = {
  min: Math.min(...REMINDER_CHOICES),
  max: Math.max(...REMINDER_CHOICES),
};

/** An entry without `reminderMinutes` (an older record) stays without: it means no reminder. */
const prayerAlert: Check<PrayerAlert> = (stored, fallback) => {
  if (!isPlainRecord(stored)) return fallback;
  const entry = {
    ...stored,
    mode: valid<PrayerAlert["mode"]>(isOneOf("adhan", "short", "notification", "off"))(
      stored.mode,
      fallback.mode,
    ),
  } as PrayerAlert;
  if ("reminderMinutes" in stored) {
    entry.reminderMinutes = valid<number>(isWholeIn(REMINDER_MINUTES))(stored.reminderMinutes, 0);
  }
  return entry;
};

const every = <K extends string, T>(keys: readonly K[], check: Check<T>) =>
  Object.fromEntries(keys.map((k) => [k, check])) as Checks<Record<K, T>>;

type Calc = Settings["calc"];
type Alerts = Settings["alerts"];

const CALC_CHECKS: Checks<Calc> = {
  method: valid((v) => v === "auto" || isMethodId(v)),
  madhab: valid(isOneOf("shafi", "hanafi")),
  highLatitudeRule: valid((v) => v === "auto" || isHighLatitudeRule(v)),
  adjustments: (v, d) =>
    checkRecord(
      v,
      d,
      every(PRAYER_EVENTS, valid<number | undefined>(isWholeIn(TIME_ADJUSTMENT_RANGE))),
    ),
  ramadanIshaExtension: valid(isFlag),
};

const ALERT_CHECKS: Checks<Alerts> = {
  enabled: valid(isFlag),
  prayers: (v, d) => checkRecord(v, d, every(FIVE_PRAYERS, prayerAlert)),
  sunrise: valid(isFlag),
  adhanSounds: (v, d) => checkRecord(v, d, every(FIVE_PRAYERS, valid<SoundChoice>(isSoundChoice))),
  shortSound: valid(orNull(isSoundChoice)),
  azkarMorning: valid(isFlag),
  azkarEvening: valid(isFlag),
};

/**
 * The five adhans an older record meant, as the fallback of the new field: its general choice
 * (`adhanSound`) for every prayer, and for Fajr its own (`fajrSound`; null was "the same as the
 * general"). Each old field is read as it used to be: a damaged one stands for its old default.
 */
function adhanSoundsOfOldRecord(stored: Record<string, unknown>, d: Alerts): Alerts["adhanSounds"] {
  const general = isSoundChoice(stored.adhanSound) ? stored.adhanSound : d.adhanSounds.dhuhr;
  const oldFajrDefault = catalogueChoice(SOUND_CATALOGUE.defaultFajr);
  const fajr = isSoundChoice(stored.fajrSound)
    ? stored.fajrSound
    : stored.fajrSound === null
      ? null
      : oldFajrDefault;
  return { fajr: fajr ?? general, dhuhr: general, asr: general, maghrib: general, isha: general };
}

const checkAlerts: Check<Alerts> = (stored, d) => {
  if (!isPlainRecord(stored)) return d;
  return checkRecord(
    stored,
    { ...d, adhanSounds: adhanSoundsOfOldRecord(stored, d) },
    ALERT_CHECKS,
  );
};

// Ranges are those of the settings screen, the only writer of the record (settings_ranges.ts).
const SETTINGS_CHECKS: Checks<Settings> = {
  location: valid(orNull(isSavedLocation)),
  calc: (v, d) => checkRecord(v, d, CALC_CHECKS),
  hijriAdjustment: valid(isWholeIn(HIJRI_ADJUSTMENT_RANGE)),
  numerals: valid(isOneOf("arab", "latn")),
  clock: valid(isOneOf("12h", "24h")),
  alerts: checkAlerts,
  volume: valid(isNumberIn(VOLUME_RANGE.min, VOLUME_RANGE.max)),
  showWindowOnAdhan: valid(isFlag),
  autostart: valid(isFlag),
  showPhotos: valid(isFlag),
  quietDay: valid(orNull(isIsoCivilDate)),
  showNightTimes: valid(isFlag),
};

/** The stored record made safe to use: every known field checked against `defaults`. */
export function checkedSettings(stored: Record<string, unknown>, defaults: Settings): Settings {
  return checkRecord(stored, defaults, SETTINGS_CHECKS);
}
