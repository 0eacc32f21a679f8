// An adhan alarm pushed through the bridge fires on its instant: notification at once, then,
// once the sound plays, "adhan" and "adhan-state" in the page and the window raised above the
// others; stop_adhan ends it. A sound that cannot start leaves the window and the page alone.
import { spawn } from "node:child_process";
import { writeFileSync } from "node:fs";
import { afterEach, describe, expect, test } from "vitest";
import { fireAdhanAlarm } from "./harness/adhan_alarm";
import { adhanEvents, recordAdhanEvents } from "./harness/adhan_events";
import { stopEverything } from "./harness/cleanup";
import { run, toneForCases, waitFor } from "./harness/commands";
import { env, NO_AUDIO, skipFor } from "./harness/env";
import { callNotificationServer, NotificationMonitor } from "./harness/notifications";
import { exitRecordingBinary, waitForErrorLine } from "./harness/processes";
import { Session, startShown } from "./harness/webdriver";
import { mainWindow, waitForWindow } from "./harness/windows";

afterEach(stopEverything);

const TITLE = "حان الآن موعد أذان المغرب";
const BODY = "اختبار المنبّه";
const tone = toneForCases("adhan-tone.mp3", 440, ["-ac", "2", "-ar", "44100"]);

function waitForAdhanState(
  session: Session,
  playing: boolean,
  timeoutMs?: number,
): Promise<boolean> {
  return waitFor(
    `adhan-state ${playing}`,
    async () => (await adhanEvents(session)).some(([n, p]) => n === "adhan-state" && p === playing),
    timeoutMs,
  );
}

/** The case's adhan alarm three seconds ahead, pushed until it fires. */
function fireAdhan(
  session: Session,
  showWindowOnAdhan: boolean,
  id: number,
  options: { sound?: string; fired?: () => Promise<boolean> } = {},
): Promise<Record<string, unknown>> {
  const alarm = { id, event: "maghrib", title: TITLE, body: BODY, sound: options.sound ?? tone() };
  const fired =
    options.fired ?? (async () => (await adhanEvents(session)).some(([name]) => name === "adhan"));
  return fireAdhanAlarm(session, alarm, {
    what: "the alarm to fire",
    aheadMs: 3000,
    timeoutMs: 3000 + 5000,
    showWindowOnAdhan,
    fired,
  });
}

/** The ids of the managed windows, bottom to top, as the window manager stacks them. */
async function stackingOrder(): Promise<number[]> {
  const out = (await run("xprop", ["-root", "_NET_CLIENT_LIST_STACKING"])).stdout;
  return [...out.matchAll(/0x[0-9a-f]+/gi)].map((m) => Number.parseInt(m[0], 16));
}

const noAudio = skipFor("the adhan alarm cases", NO_AUDIO);

describe.skipIf(noAudio)("adhan alarm", () => {
  test("fires while hidden: notification, events, window above; stop_adhan ends it", async () => {
    const notifications = await NotificationMonitor.start();
    const session = await Session.start(["--hidden"]);
    expect((await mainWindow(session.pid))?.mapped ?? false).toBe(false);
    await recordAdhanEvents(session);

    const alarm = await fireAdhan(session, true, 990_001);

    const shown = await notifications.waitFor(TITLE);
    expect(shown.body).toBe(BODY);
    await waitForAdhanState(session, true);
    expect((await adhanEvents(session)).find(([name]) => name === "adhan")).toEqual([
      "adhan",
      alarm,
    ]);
    // The key order as the page got it: toEqual ignores it and WebDriver does not keep it.
    expect(
      await session.execute<string[]>(
        `return Object.keys(window.__adhanEvents.find(([name]) => name === "adhan")[1])`,
      ),
    ).toEqual(Object.keys(alarm));
    await waitForWindow(session.pid, "shown above the others", (w) => w.mapped && w.above);
    expect(await session.invoke("is_adhan_playing")).toEqual({
      ok: true,
      value: true,
    });
    await waitFor(
      "the sound on the default output",
      async () => (await run("pactl", ["list", "short", "sink-inputs"])).stdout.trim() !== "",
    );

    expect(await session.invoke("stop_adhan")).toEqual({
      ok: true,
      value: null,
    });
    await waitForAdhanState(session, false, 2000);
    expect((await adhanEvents(session)).filter(([name]) => name === "adhan-state")).toEqual([
      ["adhan-state", true],
      ["adhan-state", false],
    ]);
    await waitForWindow(session.pid, "no longer above", (w) => !w.above);
    expect(await session.invoke("is_adhan_playing")).toEqual({
      ok: true,
      value: false,
    });
    await session.end();
    await notifications.stop();
  });

  test("an adhan raises a window that another window covers", async () => {
    const { session, window: ours } = await startShown();
    await recordAdhanEvents(session);
    // Another program's window on top of ours, holding the focus.
    // Xt programs set no _NET_WM_PID: it is found by its title.
    const cover = spawn(
      "xmessage",
      ["-title", "noorvia-cover", "-geometry", "1200x780+0+0", "covering window"],
      { stdio: "ignore" },
    );
    try {
      const coverId = await waitFor("the covering window", async () => {
        const id = (await run("xdotool", ["search", "--name", "^noorvia-cover$"])).stdout
          .split("\n")
          .find(Boolean);
        if (!id) return undefined;
        await run("xdotool", ["windowactivate", "--sync", id]);
        const order = await stackingOrder();
        return order.indexOf(Number(id)) > order.indexOf(Number(ours.id)) ? Number(id) : undefined;
      });

      await fireAdhan(session, true, 990_003);

      await waitForWindow(session.pid, "above the others", (w) => w.mapped && w.above);
      await waitFor("our window stacked over the covering one", async () => {
        const order = await stackingOrder();
        return order.indexOf(Number(ours.id)) > order.indexOf(coverId);
      });
      await session.invoke("stop_adhan");
      await waitForWindow(session.pid, "no longer above", (w) => !w.above);
    } finally {
      cover.kill();
    }
    await session.end();
  });

  test("a sound that cannot start: the notification only, no overlay, the window not on top", async () => {
    const notifications = await NotificationMonitor.start();
    const wrapper = exitRecordingBinary();
    const session = await Session.start([], wrapper.binary);
    await waitForWindow(session.pid, "shown", (w) => w.mapped && !w.above);
    await recordAdhanEvents(session);
    const notAudio = `${env.work}/not-audio.mp3`;
    writeFileSync(notAudio, "only some text, not a recording\n");

    await fireAdhan(session, true, 990_004, {
      sound: notAudio,
      fired: async () => notifications.notifications().some((n) => n.summary === TITLE),
    });

    // Once the audio thread has said it could not play the file, no trace of the alarm.
    await waitForErrorLine(wrapper, "adhan audio error: ");
    expect(await adhanEvents(session)).toEqual([]);
    expect(
      await session.execute<boolean>(
        `return document.querySelector('[role="alertdialog"]') !== null`,
      ),
    ).toBe(false);
    expect((await mainWindow(session.pid))?.above).toBe(false);
    expect(await session.invoke("is_adhan_playing")).toEqual({
      ok: true,
      value: false,
    });

    // A preview afterwards plays without the failed alarm's overlay.
    expect(await session.invoke("play_adhan", { sound: tone() })).toEqual({
      ok: true,
      value: null,
    });
    await waitForAdhanState(session, true);
    expect(
      await session.execute<boolean>(
        `return document.querySelector('[role="alertdialog"]') !== null`,
      ),
    ).toBe(false);
    await session.invoke("stop_adhan");
    await session.end();
    await notifications.stop();
  });

  test("with showWindowOnAdhan off the window stays hidden, the rest still happens", async () => {
    const notifications = await NotificationMonitor.start();
    const session = await Session.start(["--hidden"]);
    await recordAdhanEvents(session);

    await fireAdhan(session, false, 990_002);

    expect((await notifications.waitFor(TITLE)).body).toBe(BODY);
    await waitForAdhanState(session, true);
    const end = Date.now() + 1500;
    while (Date.now() < end) {
      expect((await mainWindow(session.pid))?.mapped ?? false).toBe(false);
      await new Promise((ok) => setTimeout(ok, 100));
    }
    await session.invoke("stop_adhan");
    await session.end();
    await notifications.stop();
  });
});

describe("alarm notifications", () => {
  test("two due together both arrive, in order, with markup shown as written", async () => {
    const notifications = await NotificationMonitor.start();
    const session = await Session.start(["--hidden"]);
    const triggerAt = Date.now() + 3000;
    const alarm = (id: number, title: string, body: string) => ({
      id,
      triggerAt,
      kind: "reminder",
      event: null,
      title,
      body,
      sound: null,
      url: null,
    });
    const alarms = [
      alarm(990_010, "الفجر & <b>الشروق</b>", "a < b"),
      alarm(990_011, "تذكير", "ثانٍ"),
    ];
    // Pushed until fired: the page's own sync may replace the schedule meanwhile.
    await waitFor(
      "both notifications",
      async () => {
        expect(await session.invoke("set_schedule", { alarms })).toEqual({
          ok: true,
          value: 2,
        });
        return notifications.notifications().length >= 2;
      },
      10_000,
      250,
    );
    // A server that reads markup gets it escaped; one that does not, as written. (The server a
    // case before this one started again may not be the run's first, so ask it.)
    const readsMarkup = (await callNotificationServer("GetCapabilities")).includes("'body-markup'");
    expect(notifications.notifications().map((n) => [n.summary, n.body])).toEqual([
      readsMarkup
        ? ["الفجر &amp; &lt;b&gt;الشروق&lt;/b&gt;", "a &lt; b"]
        : ["الفجر & <b>الشروق</b>", "a < b"],
      ["تذكير", "ثانٍ"],
    ]);
    await session.end();
    await notifications.stop();
  });
});
