/** The six daily events in their order through the day. */
export const PRAYER_EVENTS = ["fajr", "sunrise", "dhuhr", "asr", "maghrib", "isha"] as const;

export type PrayerEvent = (typeof PRAYER_EVENTS)[number];

/** The events that are prayers (and get alarms). */
export const FIVE_PRAYERS = ["fajr", "dhuhr", "asr", "maghrib", "isha"] as const;

export type PrayerName = (typeof FIVE_PRAYERS)[number];
