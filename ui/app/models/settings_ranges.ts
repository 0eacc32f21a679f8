// The values the settings screen offers. They are also the only values the stored record is read
// with: the screen is the record's one writer, so anything outside them came from elsewhere.

export interface NumberRange {
  readonly min: number;
  readonly max: number;
}

/** The adhan volume slider. */
export const VOLUME_RANGE = { min: 0.1, max: 1, step: 0.05 } as const;

/** Whole minutes added to each prayer time. */
export const TIME_ADJUSTMENT_RANGE: NumberRange = { min: -30, max: 30 };

/** Whole days added to the date before the Hijri conversion. */
export const HIJRI_ADJUSTMENT_RANGE: NumberRange = { min: -2, max: 2 };

/** Minutes before a prayer for its reminder notification; 0 is none. */
export const REMINDER_CHOICES: readonly number[] = [0, 5, 10, 15, 20, 30, 45, 60];
