// The record from which the next start paints the home screen before the interface's module has
// run, as home_snapshot.ts writes it and public/assets/home_snapshot.js reads it.
import type { Settings } from "../models/settings";
import type { Instant } from "../../prayer/time";

export const SNAPSHOT_KEY = "noorvia-home-snapshot";

export interface SnapshotFace {
  family: string;
  source: string;
  descriptors: FontFaceDescriptors;
}

export interface HomeSnapshot {
  version: 1;
  /** The stored settings' text, as it was when the screen was drawn. */
  settings: string;
  /** `Date.getTimezoneOffset()` then. */
  zoneOffset: number;
  /** The entry script's address, which changes with every build. */
  build: string;
  drawnAt: Instant;
  validUntil: Instant;
  countdownTarget: Instant;
  numerals: Settings["numerals"];
  faces: SnapshotFace[];
  markup: string;
}
