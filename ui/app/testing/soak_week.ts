// A week of Stockholm's alarms across the October change of clocks, as the interface would send
// them, with the wall clock set forward and back and a night asleep in between. The scheduler's
// week-long case in core/tests replays it; core/tests/data/soak_week.json is this output, written
// by tools/gen_soak_week.ts and held to the builder by soak_week.test.ts.
import { CITIES, savedLocation } from "../models/cities";
import { buildAlarms } from "../models/schedule";
import { DEFAULT_SETTINGS, type Settings } from "../models/settings";
import { scheduleContext } from "../services/sync";
import type { Alarm } from "../services/bridge";
import { zonedCivilDate } from "../../prayer/time";

/**
 * What happens at a wall-clock reading `at`, in the order it happens. `send`: the interface sends
 * the list it builds at that reading (indices into `alarms`). `clockSet`: the clock is set to a
 * new reading. `resume`: the machine sleeps and wakes with the clock at that reading. `end`: the
 * week is over. Between two steps the clock runs on.
 */
export type SoakStep =
  | { at: number; why: string; send: number[] }
  | { at: number; why: string; clockSet: number }
  | { at: number; why: string; resume: number }
  | { at: number; why: string; end: true };

export interface SoakWeek {
  city: string;
  timeZone: string;
  steps: SoakStep[];
  /** every distinct alarm record sent during the week, in the form the bridge carries */
  alarms: Alarm[];
}

const utc = (text: string) => Date.parse(`${text}Z`);

// A reminder before Fajr, Maghrib as the short adhan, Isha as a plain notification, sunrise and
// both adhkar on: every kind of alarm the builder makes.
function soakSettings(): Settings {
  const city = CITIES.find((c) => c.id === "stockholm");
  if (!city) throw new Error("Stockholm is not among the cities");
  const base = DEFAULT_SETTINGS;
  return {
    ...base,
    location: savedLocation(city),
    alerts: {
      ...base.alerts,
      prayers: {
        ...base.alerts.prayers,
        fajr: { mode: "adhan", reminderMinutes: 15 },
        maghrib: { mode: "short", reminderMinutes: 0 },
        isha: { mode: "notification", reminderMinutes: 0 },
      },
      sunrise: true,
      azkarMorning: true,
      azkarEvening: true,
    },
  };
}

/**
 * The week's script. Readings are UTC; Stockholm is UTC+2 until 01:00 UTC on Sunday 25 October
 * 2026, UTC+1 after. Each entry is [reading, what happens]; the interface sends a fresh list a
 * few minutes after each local midnight and after each disturbance, as its half-hourly sync would.
 */
type Happening = "send" | { clockSet: number } | { resume: number } | { end: true };

function script(): Array<[number, Happening, string]> {
  return [
    [utc("2026-10-22T08:00:00"), "send", "the program starts on Thursday morning"],
    [utc("2026-10-22T22:05:00"), "send", "after midnight"],
    // Friday: Asr 12:41, Maghrib 15:18
    [
      utc("2026-10-23T12:36:00"),
      { clockSet: utc("2026-10-23T12:56:00") },
      "set 20 min forward over Asr",
    ],
    [utc("2026-10-23T13:00:00"), "send", "the sync after the clock was set"],
    [
      utc("2026-10-23T15:17:30"),
      { clockSet: utc("2026-10-23T15:20:30") },
      "set 3 min forward over Maghrib",
    ],
    [utc("2026-10-23T22:05:00"), "send", "after midnight"],
    // Saturday: Dhuhr 10:33, Asr 12:39, Maghrib 15:16
    [
      utc("2026-10-24T10:40:00"),
      { clockSet: utc("2026-10-24T09:40:00") },
      "set an hour back just after Dhuhr",
    ],
    [utc("2026-10-24T09:50:00"), "send", "the sync after the clock was set; Dhuhr is ahead again"],
    [utc("2026-10-24T13:05:00"), "send", "a sync after Asr, which leaves it out"],
    [
      utc("2026-10-24T13:10:00"),
      { clockSet: utc("2026-10-24T12:25:00") },
      "set 45 min back past Asr",
    ],
    [utc("2026-10-24T12:30:00"), "send", "the sync after the clock was set; Asr is ahead again"],
    [
      utc("2026-10-24T14:00:00"),
      { clockSet: utc("2026-10-24T15:45:00") },
      "set 105 min forward over Maghrib",
    ],
    [utc("2026-10-24T15:50:00"), "send", "the sync after the clock was set"],
    [utc("2026-10-24T22:05:00"), "send", "after midnight, the night the clocks go back"],
    [utc("2026-10-25T00:30:00"), "send", "02:30 summer time"],
    [utc("2026-10-25T01:30:00"), "send", "02:30 winter time"],
    [utc("2026-10-25T23:05:00"), "send", "after midnight"],
    // Monday evening asleep until Tuesday's Fajr (03:47:00.571) is just under 3 min past
    [utc("2026-10-26T15:00:00"), { resume: utc("2026-10-27T03:50:00") }, "asleep overnight"],
    [utc("2026-10-27T04:00:00"), "send", "the sync after the resume"],
    [utc("2026-10-27T23:05:00"), "send", "after midnight"],
    // Wednesday: Asr 12:30, Isha 17:13
    [
      utc("2026-10-28T12:20:00"),
      { clockSet: utc("2026-10-28T13:00:00") },
      "set 40 min forward: Asr exactly 30 min late",
    ],
    [
      utc("2026-10-28T17:15:00"),
      { clockSet: utc("2026-10-28T17:05:00") },
      "set 10 min back just after Isha",
    ],
    [utc("2026-10-28T23:05:00"), "send", "after midnight"],
    [utc("2026-10-29T08:00:00"), { end: true }, "a week after the start"],
  ];
}

export function soakWeek(): SoakWeek {
  const settings = soakSettings();
  const location = settings.location!;
  const context = scheduleContext(settings, location);
  const alarms: Alarm[] = [];
  const index = new Map<string, number>();
  const steps: SoakStep[] = script().map(([at, what, why]) => {
    if (what !== "send") return { at, why, ...what };
    const list = buildAlarms(at, zonedCivilDate(at, location.timeZone), context);
    const send = list.map((alarm) => {
      const key = JSON.stringify(alarm);
      let i = index.get(key);
      if (i === undefined) {
        i = alarms.length;
        index.set(key, i);
        alarms.push(alarm);
      }
      return i;
    });
    return { at, why, send };
  });
  return { city: location.cityId, timeZone: location.timeZone, steps, alarms };
}

/** The fixture's text: one step or alarm a line, so that a change reads well in a diff. */
export function soakWeekText(week: SoakWeek = soakWeek()): string {
  const lines = (items: unknown[]) =>
    items.map((item) => `    ${JSON.stringify(item)}`).join(",\n");
  return (
    `{\n  "city": ${JSON.stringify(week.city)},\n  "timeZone": ${JSON.stringify(week.timeZone)},\n` +
    `  "steps": [\n${lines(week.steps)}\n  ],\n  "alarms": [\n${lines(week.alarms)}\n  ]\n}\n`
  );
}
