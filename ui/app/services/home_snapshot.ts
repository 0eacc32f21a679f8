// The record from which the next start paints the home screen before this module has run
// (public/assets/home_snapshot.js reads it). It holds the screen's markup as drawn and may be
// shown only while all of that still holds: the same stored settings, the same zone offset of
// the machine, the same build, and until the screen would change by itself (the next prayer, or
// the place's next day, an hour early so that a clock change that night cannot make it late).
import { faceDescriptors, faceSource, FONT_FILES, type FontFile } from "./fonts";
import { SETTINGS_KEY, type Settings } from "../models/settings";
import { createHomeClock } from "../models/home_model";
import { zonedParts, type Instant } from "../../prayer/time";
import { SNAPSHOT_KEY, type HomeSnapshot, type SnapshotFace } from "./home_snapshot_record";

const HOUR_MS = 3_600_000;
const DAY_MS = 24 * HOUR_MS;

/** The faces the first frame waits for, as the snapshot registers them (as fonts.ts does). */
export function snapshotFaces(files: readonly FontFile[] = FONT_FILES): SnapshotFace[] {
  return files
    .filter((file) => file.beforeFirstFrame)
    .map((file) => ({
      family: file.family,
      source: faceSource(file),
      descriptors: faceDescriptors(file),
    }));
}

/** The record for the screen drawn at `now`, or null while it shows no times. */
export function homeSnapshot(
  root: Element,
  settings: Settings,
  storedSettings: string | null,
  now: Instant,
  build: string,
): HomeSnapshot | null {
  if (!settings.location || storedSettings === null || !root.querySelector(".times-card"))
    return null;
  const { status, day } = createHomeClock()(now, settings);
  const parts = zonedParts(now, day.place.timeZone);
  const sinceMidnight = ((parts.hour * 60 + parts.minute) * 60 + parts.second) * 1000;
  const nextDay = now - sinceMidnight + DAY_MS - HOUR_MS;
  return {
    version: 1,
    settings: storedSettings,
    zoneOffset: new Date(now).getTimezoneOffset(),
    build,
    drawnAt: now,
    validUntil: Math.min(status.next.time, nextDay),
    countdownTarget: status.next.time,
    numerals: settings.numerals,
    faces: snapshotFaces(),
    markup: root.innerHTML,
  };
}

/** The entry script's address, which names this build. */
export function entryScript(doc: Document = document): string {
  return doc.querySelector('script[type="module"][src]')?.getAttribute("src") ?? "";
}

/** Stores the record of the screen now drawn, or removes the last one when it shows no times. */
export function storeHomeSnapshot(root: Element, settings: Settings): void {
  try {
    const record = homeSnapshot(
      root,
      settings,
      localStorage.getItem(SETTINGS_KEY),
      Date.now(),
      entryScript(),
    );
    if (record) localStorage.setItem(SNAPSHOT_KEY, JSON.stringify(record));
    else localStorage.removeItem(SNAPSHOT_KEY);
  } catch {
    // a full or closed storage only costs the next start its early frame
  }
}
