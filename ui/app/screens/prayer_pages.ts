/** The pages of the prayer tab's stack. */
export type PrayerPage =
  "home" | "settings" | "city" | "credits" | "timetable" | "qibla" | "hijri-calendar";
