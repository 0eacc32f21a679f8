// Desktop services under fault: the notification daemon and the audio server killed, hung or
// brought back.
import { existsSync, readFileSync, rmSync } from "node:fs";
import { run, runOk, waitFor } from "./commands";
import { env, required, TEST_AUDIO } from "./env";

/** The arguments of `gdbus` calling a method of the session bus itself. */
const busMethod = (method: string, ...args: string[]) => [
  "call",
  "--session",
  "--dest",
  "org.freedesktop.DBus",
  "--object-path",
  "/org/freedesktop/DBus",
  "--method",
  `org.freedesktop.DBus.${method}`,
  ...args,
];

/** The process that owns `name` on the session bus, or undefined while no one does. */
export async function busNameOwner(name: string): Promise<number | undefined> {
  const r = await run("gdbus", busMethod("GetConnectionUnixProcessID", name));
  const pid = /^\(uint32 (\d+),\)$/m.exec(r.stdout)?.[1];
  return pid === undefined ? undefined : Number(pid);
}

const NOTIFICATIONS = "org.freedesktop.Notifications";

/**
 * Kills the notification daemon as a crash would. While `activatable` is false the bus cannot
 * start it again (it is started on a display that does not exist) until `reviveNotifications`.
 */
export async function killNotificationDaemon(activatable = true): Promise<void> {
  if (!activatable) await activationDisplay(":65000");
  const pid = await busNameOwner(NOTIFICATIONS);
  if (pid !== undefined) process.kill(pid, "SIGKILL");
  await waitFor(
    "the notification daemon gone",
    async () => (await busNameOwner(NOTIFICATIONS)) === undefined,
  );
}

let stoppedNotificationDaemon: number | undefined;

/**
 * Stops the notification daemon (SIGSTOP) as a hung one would be: it keeps its name on the bus
 * and answers nothing until `resumeNotificationDaemon` (or `restoreDesktopServices`).
 */
export async function stopNotificationDaemon(): Promise<void> {
  const pid = await waitFor("the notification daemon", async () => {
    await runOk("gdbus", busMethod("StartServiceByName", NOTIFICATIONS, "0"));
    return busNameOwner(NOTIFICATIONS);
  });
  process.kill(pid, "SIGSTOP");
  stoppedNotificationDaemon = pid;
}

export function resumeNotificationDaemon(): void {
  if (stoppedNotificationDaemon === undefined) return;
  process.kill(stoppedNotificationDaemon, "SIGCONT");
  stoppedNotificationDaemon = undefined;
}

/** Lets the bus start the daemon again and starts it; returns its process id. */
export async function reviveNotifications(): Promise<number> {
  await activationDisplay(process.env.DISPLAY ?? "");
  await runOk("gdbus", busMethod("StartServiceByName", NOTIFICATIONS, "0"));
  return waitFor("the notification daemon", () => busNameOwner(NOTIFICATIONS));
}

async function activationDisplay(display: string): Promise<void> {
  await runOk("gdbus", busMethod("UpdateActivationEnvironment", `{'DISPLAY': '${display}'}`));
}

/**
 * Summaries of the notifications the daemon (dunst) has shown: every shown one is closed
 * first, so that its history holds them all.
 */
export async function notificationsShown(): Promise<string[]> {
  const call = (method: string) =>
    runOk("gdbus", [
      "call",
      "--session",
      "--dest",
      NOTIFICATIONS,
      "--object-path",
      "/org/freedesktop/Notifications",
      "--method",
      `org.dunstproject.cmd0.${method}`,
    ]);
  await call("NotificationCloseAll");
  const history = await call("NotificationListHistory");
  return [...history.matchAll(/'summary': <'((?:[^'\\]|\\.)*)'>/g)].map((m) => m[1]);
}

const pulsePidFile = () => `${required("XDG_RUNTIME_DIR")}/pulse/pid`;

/** Kills the PulseAudio server as a crash would. */
export async function killAudioServer(): Promise<void> {
  const pid = Number(readFileSync(pulsePidFile(), "utf8").trim());
  process.kill(pid, "SIGKILL");
  await waitFor("the audio server gone", () => {
    try {
      process.kill(pid, 0);
      return false;
    } catch {
      return true;
    }
  });
  rmSync(pulsePidFile(), { force: true });
}

/**
 * Puts back what a case took from the desktop: the daemon may be started by the bus again and
 * the audio server runs. For `afterEach`, after `stopEverything`.
 */
export async function restoreDesktopServices(): Promise<void> {
  resumeNotificationDaemon();
  await activationDisplay(process.env.DISPLAY ?? "");
  if (env.pulse && !existsSync(pulsePidFile())) await startAudioServer();
}

/** Starts the PulseAudio server again with the run's null sink as the default output. */
export async function startAudioServer(): Promise<void> {
  await runOk(TEST_AUDIO, ["sink", env.pulseSink, `${env.work}/out/pulseaudio-again.log`]);
}

/** Whether something plays on the default output. */
export async function soundPlaying(): Promise<boolean> {
  return (await run("pactl", ["list", "short", "sink-inputs"])).stdout.trim() !== "";
}
