// The size of the remembrance texts, the one adhkar preference kept between runs.
import { createPersistentStore, type PersistentStore, type Store } from "../app/models/store";

export const AZKAR_KEY = "noorvia-desktop-azkar";

export const TEXT_SIZE_MIN = 16;
export const TEXT_SIZE_MAX = 36;
export const TEXT_SIZE_STEP = 2;

export interface AdhkarPrefs {
  fontSize: number;
}

export const DEFAULT_ADHKAR_PREFS: AdhkarPrefs = { fontSize: 24 };

export const clampTextSize = (size: number) =>
  Math.min(TEXT_SIZE_MAX, Math.max(TEXT_SIZE_MIN, size));

/**
 * Lays a stored record over the defaults field by field: a size this program never writes (not a
 * whole number within the bounds) falls back to the default; unknown fields are kept.
 */
export function mergeAdhkarPrefs(
  stored: Record<string, unknown>,
  defaults: AdhkarPrefs = DEFAULT_ADHKAR_PREFS,
): AdhkarPrefs {
  const size = stored.fontSize;
  const valid =
    typeof size === "number" &&
    Number.isInteger(size) &&
    size >= TEXT_SIZE_MIN &&
    size <= TEXT_SIZE_MAX;
  return { ...stored, fontSize: valid ? size : defaults.fontSize };
}

export const createAdhkarPrefs = (): PersistentStore<AdhkarPrefs> =>
  createPersistentStore(AZKAR_KEY, DEFAULT_ADHKAR_PREFS, mergeAdhkarPrefs);

/** Grows (+1) or shrinks (−1) the text by one step, within the bounds. */
export function stepTextSize(direction: 1 | -1, store: Store<AdhkarPrefs>): void {
  store.set((prefs) => ({ fontSize: clampTextSize(prefs.fontSize + direction * TEXT_SIZE_STEP) }));
}
