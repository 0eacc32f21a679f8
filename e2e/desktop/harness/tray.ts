// The tray: a StatusNotifierWatcher stand-in and client (sni.py), and an XEmbed tray (trayer).
import { spawn, type ChildProcess } from "node:child_process";
import { fileURLToPath } from "node:url";
import { run, runOk, waitFor } from "./commands";
import { track, type Started } from "./processes";

const SNI = fileURLToPath(new URL("../sni.py", import.meta.url));

/** One line the tray watcher prints: its readiness, or a service that registered. */
interface TrayRecord {
  ready?: boolean;
  service?: string;
  sender?: string;
}

/** A StatusNotifierWatcher on the session bus that records the items registering with it. */
export class TrayWatcher {
  private constructor(
    private readonly process: Started,
    private readonly child: ChildProcess,
  ) {}

  static async start(): Promise<TrayWatcher> {
    const child = spawn("/usr/bin/python3", [SNI, "watch"], {
      stdio: ["ignore", "pipe", "pipe"],
    });
    const watcher = new TrayWatcher(track(child, "the tray watcher"), child);
    await waitFor("the tray watcher to own its name", () => watcher.records().some((r) => r.ready));
    return watcher;
  }

  private records(): TrayRecord[] {
    return this.process
      .output()
      .split("\n")
      .filter((l) => l.startsWith("{"))
      .map((l) => JSON.parse(l) as TrayRecord);
  }

  /** Services registered so far, oldest first. */
  items(): string[] {
    return this.records().flatMap((r) => (r.service ? [r.service] : []));
  }

  /** The item of program `pid` (its service name carries the process id). */
  waitForItem(pid: number, timeoutMs = 10_000): Promise<string> {
    return waitFor(
      `a tray item of process ${pid}`,
      () => this.items().find((s) => s.startsWith(`org.kde.StatusNotifierItem-${pid}-`)),
      timeoutMs,
    );
  }

  stop(): Promise<void> {
    void this.child;
    return this.process.stop();
  }
}

async function sni(args: string[]): Promise<string> {
  return runOk("/usr/bin/python3", [SNI, ...args]);
}

export async function trayTooltip(item: string): Promise<string> {
  return (JSON.parse(await sni(["tooltip", item])) as { title: string }).title;
}
export async function trayTitle(item: string): Promise<string> {
  return JSON.parse(await sni(["title", item])) as string;
}
export async function trayActivate(item: string): Promise<void> {
  await sni(["activate", item]);
}
interface TrayMenuEntry {
  id: number;
  type: string;
  label: string;
  visible: boolean;
}
export async function trayMenu(item: string): Promise<TrayMenuEntry[]> {
  return JSON.parse(await sni(["menu", item])) as TrayMenuEntry[];
}
/** The entries of the tray menu a host shows now, a separator as "—". */
export async function trayMenuShown(item: string): Promise<string[]> {
  return (await trayMenu(item))
    .filter((entry) => entry.visible)
    .map((entry) => (entry.type === "separator" ? "—" : entry.label));
}
/** The direction the tray menu asks its host to lay it out in: "ltr" or "rtl". */
export async function trayMenuDirection(item: string): Promise<string> {
  return JSON.parse(await sni(["direction", item])) as string;
}
export async function trayMenuClick(item: string, label: string): Promise<void> {
  await sni(["click", item, label]);
}

/** An XEmbed system tray (trayer) at the top right of the screen. */
export async function startXEmbedTray(): Promise<Started> {
  const trayer = track(
    spawn(
      "trayer",
      [
        "--edge",
        "top",
        "--align",
        "right",
        "--widthtype",
        "pixel",
        "--width",
        "120",
        "--heighttype",
        "pixel",
        "--height",
        "32",
        "--SetDockType",
        "true",
        "--expand",
        "false",
      ],
      { stdio: ["ignore", "pipe", "pipe"] },
    ),
    "trayer",
  );
  await waitFor(
    "trayer's window",
    async () => (await run("xdotool", ["search", "--class", "trayer"])).code === 0,
  );
  return trayer;
}

/** Icons shown in the XEmbed tray: the mapped windows trayer's panel holds. */
export async function xembedIcons(): Promise<string[]> {
  const trayers = (await run("xdotool", ["search", "--class", "trayer"])).stdout
    .split("\n")
    .filter(Boolean);
  const icons: string[] = [];
  for (const id of trayers) {
    // each icon is a named window with a class inside one of the panel's sockets
    const tree = (await run("xwininfo", ["-tree", "-id", id])).stdout;
    for (const m of tree.matchAll(
      /^\s+(0x[0-9a-f]+) "[^"]*": \("[^"]+" "[^"]+"\)\s+(\d+)x(\d+)\+/gm,
    )) {
      if (Number(m[2]) <= 1 || Number(m[3]) <= 1) continue;
      if (/Map State: IsViewable/.test((await run("xwininfo", ["-id", m[1]])).stdout))
        icons.push(m[1]);
    }
  }
  return icons;
}
