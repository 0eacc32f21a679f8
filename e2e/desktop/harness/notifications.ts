// The notifications the program asks for, as seen on the session bus.
import { spawn } from "node:child_process";
import { runOk, waitFor } from "./commands";
import { track, type Started } from "./processes";

export interface Notification {
  appName: string;
  summary: string;
  body: string;
  hasImage: boolean; // an "image-data" hint carries a picture
  actions: string[]; // key, label, key, label…
}

/** Calls `method` of the notification server over the session bus (the bus starts the server if
 * it is not running), and gives gdbus's printed answer; throws when the call fails. */
export function callNotificationServer(method: string): Promise<string> {
  return runOk("gdbus", [
    "call",
    "--session",
    "--dest",
    "org.freedesktop.Notifications",
    "--object-path",
    "/org/freedesktop/Notifications",
    "--method",
    `org.freedesktop.Notifications.${method}`,
  ]);
}

/** Records every Notify call on the session bus (whoever serves it). */
export class NotificationMonitor {
  private constructor(private readonly process: Started) {}

  static async start(): Promise<NotificationMonitor> {
    const child = spawn(
      "dbus-monitor",
      ["--session", "type='method_call',interface='org.freedesktop.Notifications',member='Notify'"],
      { stdio: ["ignore", "pipe", "pipe"] },
    );
    const monitor = new NotificationMonitor(track(child, "dbus-monitor"));
    // dbus-monitor reports its own name acquisition once it listens
    await waitFor("dbus-monitor to listen", () =>
      monitor.process.output().includes("NameAcquired"),
    );
    // The server is started by the bus on its first call, which under load can outlast the
    // program's bounded wait for its capabilities (a notification then goes out as if the server
    // read no markup and had no buttons). A case watching notifications starts with it answering.
    await callNotificationServer("GetCapabilities");
    return monitor;
  }

  /** Notify calls seen so far: app name, icon, summary, body are its 1st, 3rd, 4th and 5th arguments. */
  notifications(): Notification[] {
    return this.process
      .output()
      .split(/^method call /m)
      .filter((block) => block.includes("member=Notify"))
      .map((block) => {
        const strings = [...block.matchAll(/^\s+string "((?:[^"\\]|\\.)*)"$/gm)].map((m) => m[1]);
        return {
          appName: strings[0] ?? "",
          summary: strings[2] ?? "",
          body: strings[3] ?? "",
          hasImage: block.includes('string "image-data"'),
          // the first array of the call is its actions
          actions: [
            ...(
              /^\s+array \[\n((?:\s+string "(?:[^"\\]|\\.)*"\n)*)\s+\]/m.exec(block)?.[1] ?? ""
            ).matchAll(/string "((?:[^"\\]|\\.)*)"/g),
          ].map((m) => m[1]),
        };
      });
  }

  waitFor(summary: string, timeoutMs = 10_000): Promise<Notification> {
    return waitFor(
      `a notification "${summary}"`,
      () => this.notifications().find((n) => n.summary === summary),
      timeoutMs,
    );
  }

  stop(): Promise<void> {
    return this.process.stop();
  }
}
