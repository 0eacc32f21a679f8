// An adhan alarm pushed through the bridge fires on the scheduler thread: notification,
// "adhan" and "adhan-state" in the page, the hidden window raised above the others, and
// stop_adhan ending the sound.
import { afterEach, beforeAll, describe, expect, test } from "vitest";
import {
  env,
  generateTone,
  mainWindow,
  NotificationMonitor,
  run,
  Session,
  stopEverything,
  waitFor,
  waitForWindow,
} from "./harness";

afterEach(stopEverything);

const TITLE = "حان الآن موعد أذان المغرب";
const BODY = "اختبار المنبّه";
let tone = "";

beforeAll(async () => {
  tone = await generateTone("adhan-tone.mp3", 440, [
    "-ac",
    "2",
    "-ar",
    "44100",
  ]);
});

type PageEvent = [name: string, payload: unknown];

async function recordEvents(session: Session): Promise<void> {
  await session.execute(`
    window.__adhanEvents = [];
    for (const name of ["adhan", "adhan-state"])
      window.__noorviaHost.listen(name, (payload) => window.__adhanEvents.push([name, payload]));`);
}

function pageEvents(session: Session): Promise<PageEvent[]> {
  return session.execute<PageEvent[]>("return window.__adhanEvents");
}

function waitForAdhanState(
  session: Session,
  playing: boolean,
  timeoutMs?: number,
): Promise<boolean> {
  return waitFor(
    `adhan-state ${playing}`,
    async () =>
      (await pageEvents(session)).some(
        ([n, p]) => n === "adhan-state" && p === playing,
      ),
    timeoutMs,
  );
}

/**
 * Pushes one adhan alarm a few seconds ahead, with the preferences, and keeps pushing the same
 * schedule until the alarm has fired: the page's own background sync may replace the schedule
 * meanwhile, and a re-sent schedule never fires an alarm twice.
 */
async function fireAdhan(
  session: Session,
  showWindowOnAdhan: boolean,
  id: number,
): Promise<Record<string, unknown>> {
  const alarm = {
    id,
    triggerAt: Date.now() + 3000,
    kind: "adhan",
    event: "maghrib",
    title: TITLE,
    body: BODY,
    sound: tone,
    url: null,
  };
  const pushedAt = Date.now();
  await waitFor(
    "the adhan event in the page",
    async () => {
      expect(
        await session.invoke("set_preferences", {
          prefs: { volume: 0.5, showWindowOnAdhan },
        }),
      ).toEqual({ ok: true, value: null });
      expect(await session.invoke("set_schedule", { alarms: [alarm] })).toEqual(
        { ok: true, value: 1 },
      );
      return (await pageEvents(session)).some(([name]) => name === "adhan");
    },
    3000 + 5000 + 2000,
    500,
  );
  // Due at triggerAt, fired at the first pass after it: within one 5 s scheduler period.
  expect(Date.now() - pushedAt).toBeLessThan(3000 + 5000 + 1500);
  return alarm;
}

describe.skipIf(!env.pulse)("adhan alarm", () => {
  test("fires while hidden: notification, events, window above; stop_adhan ends it", async () => {
    const notifications = await NotificationMonitor.start();
    const session = await Session.start(["--hidden"]);
    expect((await mainWindow(session.pid))?.mapped ?? false).toBe(false);
    await recordEvents(session);

    const alarm = await fireAdhan(session, true, 990_001);

    const shown = await notifications.waitFor(TITLE);
    expect(shown.body).toBe(BODY);
    await waitForAdhanState(session, true);
    expect(
      (await pageEvents(session)).find(([name]) => name === "adhan"),
    ).toEqual(["adhan", alarm]);
    // The key order as the page got it: toEqual ignores it and WebDriver does not keep it.
    expect(
      await session.execute<string[]>(
        `return Object.keys(window.__adhanEvents.find(([name]) => name === "adhan")[1])`,
      ),
    ).toEqual(Object.keys(alarm));
    await waitForWindow(
      session.pid,
      "shown above the others",
      (w) => w.mapped && w.above,
    );
    expect(await session.invoke("is_adhan_playing")).toEqual({
      ok: true,
      value: true,
    });
    await waitFor(
      "the sound on the default output",
      async () =>
        (await run("pactl", ["list", "short", "sink-inputs"])).stdout.trim() !==
        "",
    );

    expect(await session.invoke("stop_adhan")).toEqual({
      ok: true,
      value: null,
    });
    await waitForAdhanState(session, false, 2000);
    expect(
      (await pageEvents(session)).filter(([name]) => name === "adhan-state"),
    ).toEqual([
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

  test("with showWindowOnAdhan off the window stays hidden, the rest still happens", async () => {
    const notifications = await NotificationMonitor.start();
    const session = await Session.start(["--hidden"]);
    await recordEvents(session);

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
