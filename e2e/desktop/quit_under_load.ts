// Quitting from the tray while much is still under way: notifications stuck on a server that
// no longer answers, and a burst of alarms all falling due at once. The cases check that the
// program ends whole; the benchmark (bench/quit_under_load.desktop.ts) times the same runs.
import { expect } from "vitest";
import { generateTone, waitFor } from "./harness/commands";
import { busNameOwner } from "./harness/desktop_faults";
import { env } from "./harness/env";
import { callNotificationServer, NotificationMonitor } from "./harness/notifications";
import { childrenOf, exitRecordingBinary, processRuns } from "./harness/processes";
import { trayMenuClick, TrayWatcher } from "./harness/tray";
import { Session } from "./harness/webdriver";

const QUIT = "خروج";

/** How a quit went: the exit status, click to process end, and what the program wrote to stderr. */
export interface QuitOutcome {
  status: string;
  quitMs: number;
  stderr: string;
}

/** The notification daemon's process id, started by the bus if it is not running yet. */
async function notificationServer(): Promise<number> {
  await callNotificationServer("GetServerInformation");
  const pid = await busNameOwner("org.freedesktop.Notifications");
  expect(pid).toBeDefined();
  return pid!;
}

const alarm = (id: number, triggerAt: number, kind: string, sound: string | null) => ({
  id,
  triggerAt,
  kind,
  event: "maghrib",
  title: `تنبيه ${id}`,
  body: "",
  sound,
  url: null,
});

/** The program under a wrapper that records its exit, with its tray item, on a page without the interface. */
async function startForQuit() {
  const watcher = await TrayWatcher.start();
  const wrapper = exitRecordingBinary();
  const session = await Session.start(["--hidden"], wrapper.binary);
  const item = await watcher.waitForItem(session.pid);
  // a page without the interface, so its own sync leaves the schedule alone
  await session.navigate("app://main/e2e-blank");
  return { wrapper, session, item };
}

/**
 * Clicks "quit" in the tray menu and waits for the program to end, and with it every process
 * it had started (the web view's helpers).
 */
async function quitFromTray(
  pid: number,
  item: string,
  wrapper: ReturnType<typeof exitRecordingBinary>,
): Promise<QuitOutcome> {
  const helpers = childrenOf(pid);
  expect(helpers.length).toBeGreaterThan(0);
  const clicked = Date.now();
  await trayMenuClick(item, QUIT);
  const status = await wrapper.status(120_000);
  const ended = await waitFor(
    "the program to end",
    () => !processRuns(pid) && Date.now(),
    120_000,
    20,
  );
  await waitFor(
    "the web view's helper processes to end",
    () => helpers.every((p) => !processRuns(p)),
    5_000,
  );
  return { status, quitMs: ended - clicked, stderr: wrapper.stderr() };
}

/** Quits with 200 notifications on their way to a notification server that is stopped. */
export async function quitWithNotificationsStuck(): Promise<QuitOutcome> {
  const { wrapper, session, item } = await startForQuit();
  const monitor = await NotificationMonitor.start();
  const server = await notificationServer();
  // one shown while the server answers, so the program knows what it reads
  expect(
    await session.invoke("plugin:notification|notify", {
      title: "قبل",
      body: "",
    }),
  ).toEqual({ ok: true, value: null });
  process.kill(server, "SIGSTOP");
  try {
    const now = Date.now();
    const alarms = Array.from({ length: 200 }, (_, i) =>
      alarm(i + 1, now - 1000, "notification", null),
    );
    expect(await session.invoke("set_schedule", { alarms })).toEqual({
      ok: true,
      value: 200,
    });
    await monitor.waitFor("تنبيه 1"); // on its way to a server that will not answer
    return await quitFromTray(session.pid, item, wrapper);
  } finally {
    process.kill(server, "SIGCONT");
  }
}

/** Quits right after 2,000 alarms fell due at once (adhans with a tone when there is audio). */
export async function quitAfterAlarmBurst(): Promise<QuitOutcome> {
  const tone = env.pulse ? await generateTone("burst-tone.mp3", 523) : null;
  const { wrapper, session, item } = await startForQuit();
  const monitor = await NotificationMonitor.start();
  await session.invoke("set_preferences", {
    prefs: { volume: 0.2, showWindowOnAdhan: true },
  });
  const now = Date.now();
  const alarms = Array.from({ length: 2000 }, (_, i) => alarm(i + 1, now - 500, "adhan", tone));
  expect(await session.invoke("set_schedule", { alarms })).toEqual({
    ok: true,
    value: 2000,
  });
  // The burst is under way once its first notification is on the bus; whether a playback has
  // started at that moment depends on how busy the machine is, and either way quit must hold.
  await monitor.waitFor("تنبيه 1");
  return quitFromTray(session.pid, item, wrapper);
}
