// A sounding adhan stopped from outside the window: the button on its notification (the real
// notification daemon, its context menu answered by a menu program of the case's own) and the
// media player it is on the session bus while it plays; and a quiet day asked from the tray.
import { chmodSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { afterEach, describe, expect, test } from "vitest";
import { CITIES, savedLocation } from "../../ui/app/models/cities";
import { SETTINGS_KEY } from "../../ui/app/models/settings";
import { adhanEvents, recordAdhanEvents } from "./harness/adhan_events";
import { stopEverything } from "./harness/cleanup";
import { runOk, toneForCases, waitFor } from "./harness/commands";
import {
  busNameOwner,
  killNotificationDaemon,
  reviveNotifications,
} from "./harness/desktop_faults";
import { env } from "./harness/env";
import { NotificationMonitor } from "./harness/notifications";
import { TrayWatcher, trayMenuClick, trayMenuShown } from "./harness/tray";
import { Session } from "./harness/webdriver";
import { mainWindow, waitForWindow } from "./harness/windows";

afterEach(stopEverything);

const TITLE = "حان الآن وقت صلاة العصر";
const PRAYER = "العصر";
const PLAYER = "org.mpris.MediaPlayer2.noorvia";

/** Calls `method` on the program's media player object over the session bus; gdbus's answer. */
const callPlayer = (method: string, ...args: string[]) =>
  runOk("gdbus", [
    "call",
    "--session",
    "--dest",
    PLAYER,
    "--object-path",
    "/org/mpris/MediaPlayer2",
    "--method",
    method,
    ...args,
  ]);

const tone = toneForCases("controls-tone.mp3", 480, ["-ac", "2", "-ar", "44100"]);

/** Pushes an adhan alarm two seconds ahead until it sounds (the page's sync may replace it). */
async function soundAdhan(session: Session, id: number): Promise<void> {
  await recordAdhanEvents(session);
  const alarm = {
    id,
    triggerAt: Date.now() + 2000,
    kind: "adhan",
    event: "asr",
    title: TITLE,
    body: String(id),
    sound: tone(),
    url: null,
    name: PRAYER,
  };
  await session.invoke("set_preferences", {
    prefs: { volume: 0.5, showWindowOnAdhan: false }, // the window stays hidden
  });
  await waitFor(
    `alarm ${id} to sound`,
    async () => {
      await session.invoke("set_schedule", { alarms: [alarm] });
      return (await adhanEvents(session)).some(([n, p]) => n === "adhan-state" && p === true);
    },
    9000,
    250,
  );
}

const stopped = async (session: Session) =>
  (await adhanEvents(session)).some(([n, p]) => n === "adhan-state" && p === false);

const overlayShown = (session: Session) =>
  session.execute<boolean>("return document.querySelector('.adhan-overlay') !== null");

async function dunstCount(): Promise<number> {
  return Number((await runOk("dunstctl", ["count", "displayed"])).trim());
}

describe.skipIf(!env.pulse)("stopping an adhan from outside the window", () => {
  test("the notification's «إيقاف الأذان» stops it and the overlay closes; a reminder carries only its body, whose click shows the window", async () => {
    // the daemon's context menu lists the notification's actions to this program, which picks
    // the stop button and records what it was offered
    const menu = `${env.work}/pick-stop`;
    const offered = `${env.work}/menu-offered.txt`;
    writeFileSync(menu, `#!/bin/sh\ntee ${offered} | grep -m1 'إيقاف الأذان'\n`);
    chmodSync(menu, 0o755);
    mkdirSync(`${env.work}/config/dunst`, { recursive: true });
    writeFileSync(`${env.work}/config/dunst/dunstrc`, `[global]\n    dmenu = ${menu}\n`);
    await killNotificationDaemon();
    await reviveNotifications();

    const calls = await NotificationMonitor.start();
    const session = await Session.start(["--hidden"]);
    await soundAdhan(session, 991_001);
    expect((await calls.waitFor(TITLE)).actions).toEqual([
      "default",
      "",
      "stop-adhan",
      "إيقاف الأذان",
    ]);
    await waitFor("the overlay", () => overlayShown(session));
    await waitFor("the notification on screen", async () => (await dunstCount()) > 0);

    await runOk("dunstctl", ["context"]);
    await waitFor("the adhan stopped", () => stopped(session), 5000);
    expect(readFileSync(offered, "utf8")).toContain("إيقاف الأذان");
    await waitFor("the overlay closed", async () => !(await overlayShown(session)));
    // stopped, the adhan's notification goes from the screen
    await waitFor("the notification closed", async () => (await dunstCount()) === 0);

    // a reminder: a body to click, no button
    await session.invoke("set_schedule", {
      alarms: [
        {
          id: 991_002,
          triggerAt: Date.now() + 1000,
          kind: "reminder",
          event: "asr",
          title: "بقي ١٠ دقائق على صلاة العصر",
          body: "تذكير",
          sound: null,
          url: null,
        },
      ],
    });
    expect((await calls.waitFor("بقي ١٠ دقائق على صلاة العصر")).actions).toEqual(["default", ""]);
    expect((await mainWindow(session.pid))?.mapped ?? false).toBe(false);
    // a click on its body (the daemon's default action) brings the window back
    await waitFor("the reminder on screen", async () => (await dunstCount()) > 0);
    await runOk("dunstctl", ["action", "0"]);
    await waitForWindow(session.pid, "shown by the notification", (w) => w.mapped);
  });

  test("the tray menu offers «إيقاف الأذان» only while an adhan plays, and it stops the adhan", async () => {
    const watcher = await TrayWatcher.start();
    const session = await Session.start(["--hidden"]);
    const item = await watcher.waitForItem(session.pid);
    const stopShown = async () => (await trayMenuShown(item)).includes("إيقاف الأذان");
    expect(await stopShown()).toBe(false);

    await soundAdhan(session, 991_005);
    await waitFor("the stop entry in the tray menu", stopShown);
    expect(await trayMenuShown(item)).toEqual([
      "إظهار نورفيا",
      "إيقاف الأذان",
      "إسكات أذان اليوم",
      "—",
      "خروج",
    ]);
    await trayMenuClick(item, "إيقاف الأذان");
    await waitFor("the adhan stopped", () => stopped(session), 5000);
    await waitFor("the stop entry gone", async () => !(await stopShown()));
  });

  test("while an adhan plays the program is a media player named after its prayer, whose Stop stops it; it leaves the bus after", async () => {
    const session = await Session.start(["--hidden"]);
    expect(await busNameOwner(PLAYER)).toBeUndefined();
    await soundAdhan(session, 991_003);
    const owner = await waitFor("the media player on the bus", () => busNameOwner(PLAYER));
    expect(owner).toBe(session.pid);
    const property = (iface: string, name: string) =>
      callPlayer("org.freedesktop.DBus.Properties.Get", iface, name);
    expect(await property("org.mpris.MediaPlayer2.Player", "Metadata")).toContain(
      `'xesam:title': <'${PRAYER}'>`,
    );
    expect(await property("org.mpris.MediaPlayer2.Player", "PlaybackStatus")).toContain(
      "'Playing'",
    );
    expect(await property("org.mpris.MediaPlayer2", "Identity")).toContain("'نورفيا'");

    await callPlayer("org.mpris.MediaPlayer2.Player.Stop");
    await waitFor("the adhan stopped", () => stopped(session), 5000);
    await waitFor(
      "the media player gone from the bus",
      async () => (await busNameOwner(PLAYER)) === undefined,
    );
    expect(await session.invoke("is_adhan_playing")).toEqual({
      ok: true,
      value: false,
    });
  });
});

/** A city where it is now between 8 and 13 o'clock: Dhuhr or Asr is the next alarm, today. */
function cityInTheMorning() {
  const hour = (timeZone: string) =>
    Number(new Intl.DateTimeFormat("en-GB", { hour: "numeric", timeZone }).format(Date.now()));
  const city = CITIES.find((c) => hour(c.timeZone) >= 8 && hour(c.timeZone) <= 13);
  if (!city) throw new Error("no city between 8 and 13 o'clock");
  return savedLocation(city);
}

async function nextAlarmKind(session: Session, kind: string): Promise<void> {
  await waitFor(`the core's next alarm a ${kind}`, async () => {
    const next = await session.invoke("next_alarm");
    const alarm = next.ok ? (next.value as { kind: string; sound: string | null }) : null;
    return alarm?.kind === kind && (kind === "adhan") === (alarm.sound !== null);
  });
}

const quietNote = (session: Session) =>
  session.execute<string | null>(
    "return document.querySelector('.quiet-day-note')?.textContent ?? null",
  );

describe("a quiet day", () => {
  test("asked from the tray, the rest of the city's day sounds no adhan, also after a restart, until undone on the home screen", async () => {
    const watcher = await TrayWatcher.start();
    let session = await Session.start([]);
    const item = await watcher.waitForItem(session.pid);
    await session.execute("localStorage.setItem(arguments[0], arguments[1])", [
      SETTINGS_KEY,
      JSON.stringify({ location: cityInTheMorning() }),
    ]);
    await session.navigate(await session.execute<string>("return location.href"));
    await nextAlarmKind(session, "adhan");

    await trayMenuClick(item, "إسكات أذان اليوم");
    await nextAlarmKind(session, "notification");
    expect(await waitFor("the home screen's note", () => quietNote(session))).toContain(
      "أذان اليوم صامت",
    );

    await session.end();
    session = await Session.start([]);
    await nextAlarmKind(session, "notification");
    await waitFor("the note after the restart", () => quietNote(session));

    await session.click(".quiet-day button");
    await nextAlarmKind(session, "adhan");
    expect(await quietNote(session)).toBeNull();
  });
});
