// Helpers for the desktop cases. The runner (e2e/desktop/run) provides the display, the
// session bus, the window manager, the notification daemon, the audio sink and the driver;
// these helpers start the program, look at its windows and its tray icon, and talk to its page.
import { execFile, execFileSync, spawn, type ChildProcess } from "node:child_process";
import {
  existsSync,
  mkdirSync,
  readFileSync,
  readlinkSync,
  readdirSync,
  rmSync,
  writeFileSync,
} from "node:fs";
import { fileURLToPath } from "node:url";
import { dirname } from "node:path";
import { beforeAll } from "vitest";

function required(name: string): string {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set: run the cases through e2e/desktop/run`);
  return value;
}

export const env = {
  bin: required("NOORVIA_BIN"),
  webdriver: required("E2E_WEBDRIVER"),
  work: required("E2E_WORK"),
  pulse: process.env.E2E_PULSE === "1",
  pulseSink: process.env.E2E_PULSE_SINK ?? "",
};

/**
 * Whether to skip the `cases` that need what this machine lacks: `missing` says what is missing,
 * or is undefined when nothing is. Under CI=true every case has to run, so a missing piece fails
 * the file, saying why; elsewhere the skip is announced.
 */
export function skipFor(cases: string, missing: string | undefined): boolean {
  if (missing === undefined) return false;
  if (process.env.CI === "true") throw new Error(`${cases} cannot run under CI=true: ${missing}`);
  console.warn(`${cases}: skipped, ${missing}`);
  return true;
}

/** Why the cases that play sound cannot run here, if they cannot. */
export const NO_AUDIO = env.pulse
  ? undefined
  : "PulseAudio did not start (see out/pulseaudio.log in the run's folder)";

const SNI = fileURLToPath(new URL("./sni.py", import.meta.url));
const TEST_AUDIO = fileURLToPath(new URL("../../tools/test-audio", import.meta.url));
export const APP_TITLE = "نورفيا";

// ---------------------------------------------------------------- waiting and commands

/** Polls `probe` until it returns something other than undefined/false; fails after `timeoutMs`. */
export async function waitFor<T>(
  what: string,
  probe: () => Promise<T | undefined | false> | T | undefined | false,
  timeoutMs = 10_000,
  intervalMs = 100,
): Promise<T> {
  const end = Date.now() + timeoutMs;
  let lastError: unknown;
  for (;;) {
    try {
      const value = await probe();
      if (value !== undefined && value !== false) return value;
    } catch (error) {
      lastError = error;
    }
    if (Date.now() > end) {
      const cause = lastError instanceof Error ? ` (last error: ${lastError.message})` : "";
      throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}${cause}`);
    }
    await new Promise((ok) => setTimeout(ok, intervalMs));
  }
}

export interface RunResult {
  code: number;
  stdout: string;
  stderr: string;
}

/** Runs a command to its end; never throws for a non-zero status. */
export function run(cmd: string, args: string[], timeoutMs = 15_000): Promise<RunResult> {
  return new Promise((ok) => {
    execFile(cmd, args, { timeout: timeoutMs, encoding: "utf8" }, (error, stdout, stderr) => {
      const code = error ? (typeof error.code === "number" ? error.code : 1) : 0;
      ok({ code, stdout, stderr });
    });
  });
}

export async function runOk(cmd: string, args: string[]): Promise<string> {
  const r = await run(cmd, args);
  if (r.code !== 0)
    throw new Error(`${cmd} ${args.join(" ")}: status ${r.code}: ${r.stderr.trim()}`);
  return r.stdout;
}

/**
 * Writes a sine tone (30 s unless `seconds` says otherwise) as MP3 into the work directory
 * and returns its path: a user-file sound for alarms, since the built-in recordings are not
 * in the build tree, or a verse recording.
 */
export async function generateTone(
  fileName: string,
  frequencyHz: number,
  extraArgs: string[] = [],
  seconds = 30,
): Promise<string> {
  const path = `${env.work}/${fileName}`;
  const made = await run(
    TEST_AUDIO,
    ["tone", path, String(seconds), String(frequencyHz), ...extraArgs, "-c:a", "libmp3lame"],
    60_000,
  );
  if (made.code !== 0 || made.stderr !== "")
    throw new Error(`the tone ${path} was not written: ${made.stderr.trim()}`);
  return path;
}

/**
 * A tone (see generateTone) made once before the file's cases run; the returned function
 * gives its path.
 */
export function toneForCases(
  fileName: string,
  frequencyHz: number,
  extraArgs: string[] = [],
): () => string {
  let path = "";
  beforeAll(async () => {
    path = await generateTone(fileName, frequencyHz, extraArgs);
  });
  return () => path;
}

// ---------------------------------------------------------------- processes

export interface Exit {
  code: number | null;
  signal: NodeJS.Signals | null;
}

export interface Started {
  readonly pid: number;
  readonly exited: Promise<Exit>;
  output(): string;
  stop(): Promise<void>;
}

const running = new Set<Started>();

function track(child: ChildProcess, name: string): Started {
  let output = "";
  child.stdout?.on("data", (d: Buffer) => (output += d.toString()));
  child.stderr?.on("data", (d: Buffer) => (output += d.toString()));
  const exited = new Promise<Exit>((ok) =>
    child.on("exit", (code, signal) => ok({ code, signal })),
  );
  if (child.pid === undefined) throw new Error(`${name} did not start`);
  const started: Started = {
    pid: child.pid,
    exited,
    output: () => output,
    async stop() {
      running.delete(started);
      if (child.exitCode !== null || child.signalCode !== null) return;
      child.kill("SIGTERM");
      const timer = setTimeout(() => child.kill("SIGKILL"), 3000);
      await exited;
      clearTimeout(timer);
    },
  };
  running.add(started);
  void exited.then(() => running.delete(started));
  return started;
}

/**
 * Records what reaches the default output (the null sink's monitor) into `path` as raw 8 kHz
 * mono 16-bit samples, until stopped. Needs the run's audio server (`env.pulse`).
 */
export function recordOutput(path: string): Started {
  return track(
    spawn(
      "parec",
      [
        "-d",
        `${env.pulseSink}.monitor`,
        "--format=s16le",
        "--rate=8000",
        "--channels=1",
        "--latency-msec=10",
        path,
      ],
      { stdio: ["ignore", "pipe", "pipe"] },
    ),
    "the output recorder",
  );
}

/** Starts the program directly (not through the driver), with these arguments. */
export function startApp(args: string[] = []): Started {
  return track(spawn(env.bin, args, { stdio: ["ignore", "pipe", "pipe"] }), "the program");
}

/**
 * Ends every driver session still open, everything the helpers started and every program
 * instance left by a session: `afterEach(stopEverything)` is all the clean-up a file needs.
 */
export async function stopEverything(): Promise<void> {
  await Promise.all([...openSessions].map((s) => s.end()));
  await Promise.all([...running].map((p) => p.stop()));
  for (const pid of programPids()) {
    try {
      process.kill(pid, "SIGKILL");
    } catch {
      // already gone
    }
  }
  await waitFor("the program to be gone", () => programPids().length === 0);
}

/** Ids of every running instance of the program at `exe` (the driver's included). */
export function programPids(exe = env.bin): number[] {
  const pids: number[] = [];
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      if (readlinkSync(`/proc/${entry}/exe`) !== exe) continue;
      // a zombie still resolves its exe for a moment; it no longer counts
      if (/^\S+ \(.*\) Z/.test(readFileSync(`/proc/${entry}/stat`, "utf8"))) continue;
      pids.push(Number(entry));
    } catch {
      // not ours to read, or gone
    }
  }
  return pids;
}

/**
 * A wrapper that runs the program and writes its exit status (128 + signal for a signal) to
 * a file, for programs the driver starts: their exit is not ours to see. `status()` waits for it;
 * `stderr()` is what the program wrote to its error stream so far.
 */
export function exitRecordingBinary(): {
  binary: string;
  status(timeoutMs?: number): Promise<string>;
  stderr(): string;
} {
  const binary = `${env.work}/exit-recording-wrapper`;
  const file = `${env.work}/exit-status`;
  const errors = `${env.work}/exit-recording-stderr`;
  rmSync(file, { force: true });
  rmSync(errors, { force: true });
  writeFileSync(binary, `#!/bin/sh\n"${env.bin}" "$@" 2>"${errors}"\necho $? > "${file}"\n`, {
    mode: 0o755,
  });
  return {
    binary,
    status: (timeoutMs = 10_000) =>
      waitFor(
        "the program's exit status",
        () => (existsSync(file) ? readFileSync(file, "utf8").trim() : undefined),
        timeoutMs,
      ),
    stderr: () => (existsSync(errors) ? readFileSync(errors, "utf8") : ""),
  };
}

/**
 * Waits for the program run through `wrapper` to write a line beginning with `start` to its
 * error stream: how the core tells that an adhan could not be played.
 */
export const waitForErrorLine = (wrapper: ReturnType<typeof exitRecordingBinary>, start: string) =>
  waitFor(`"${start}…" on the program's error stream`, () =>
    wrapper
      .stderr()
      .split("\n")
      .find((line) => line.startsWith(start)),
  );

/** Ids of the processes whose parent is `pid` (for the program: the web view's helpers). */
export function childrenOf(pid: number): number[] {
  const children: number[] = [];
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const status = readFileSync(`/proc/${entry}/status`, "utf8");
      if (new RegExp(`^PPid:\\s+${pid}$`, "m").test(status)) children.push(Number(entry));
    } catch {
      // gone
    }
  }
  return children;
}

/** Whether process `pid` still runs (a zombie does not count). */
export function processRuns(pid: number): boolean {
  try {
    return !/^\S+ \(.*\) Z/.test(readFileSync(`/proc/${pid}/stat`, "utf8"));
  } catch {
    return false;
  }
}

/** The web process serving the page of program `pid`. */
export function webProcessOf(pid: number): number | undefined {
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const status = readFileSync(`/proc/${entry}/status`, "utf8");
      if (
        /^Name:\s+WebKitWebProces/m.test(status) &&
        new RegExp(`^PPid:\\s+${pid}$`, "m").test(status)
      )
        return Number(entry);
    } catch {
      // gone
    }
  }
  return undefined;
}

// ---------------------------------------------------------------- windows

export interface WindowState {
  id: string;
  mapped: boolean;
  above: boolean;
  minimised: boolean;
  focused: boolean;
}

/** The main window of process `pid`, or undefined while it has none. */
export async function mainWindow(pid: number): Promise<WindowState | undefined> {
  const found = await run("xdotool", ["search", "--pid", String(pid), "--name", `^${APP_TITLE}$`]);
  const ids = found.stdout.split("\n").filter(Boolean);
  if (ids.length === 0) return undefined;
  const active = (await run("xdotool", ["getactivewindow"])).stdout.trim();
  const states = (await Promise.all(ids.map((id) => windowState(id, active)))).filter(
    (s) => s !== undefined,
  );
  return states.find((s) => s.mapped) ?? states[0];
}

// Undefined for windows of the same title that are not application windows (GTK's leader
// window, the XEmbed tray icon).
async function windowState(id: string, active: string): Promise<WindowState | undefined> {
  const type = (await run("xprop", ["-id", id, "_NET_WM_WINDOW_TYPE"])).stdout;
  if (!type.includes("_NET_WM_WINDOW_TYPE_NORMAL")) return undefined;
  const info = await runOk("xwininfo", ["-id", id]);
  const netState = (await run("xprop", ["-id", id, "_NET_WM_STATE"])).stdout;
  return {
    id,
    mapped: /Map State: IsViewable/.test(info),
    above: netState.includes("_NET_WM_STATE_ABOVE"),
    minimised: netState.includes("_NET_WM_STATE_HIDDEN"),
    focused: active === id,
  };
}

/** Waits until the main window of `pid` satisfies `test`; returns its state. */
export function waitForWindow(
  pid: number,
  what: string,
  test: (w: WindowState) => boolean,
  timeoutMs = 10_000,
): Promise<WindowState> {
  return waitFor(
    `the window ${what}`,
    async () => {
      const w = await mainWindow(pid);
      return w && test(w) ? w : undefined;
    },
    timeoutMs,
  );
}

/** The first visible window of process `pid` whose name matches `name` and whose type is `type`. */
async function visibleWindowOfType(
  pid: number,
  name: string,
  type: string,
): Promise<string | undefined> {
  const ids = (
    await run("xdotool", ["search", "--onlyvisible", "--pid", String(pid), "--name", name])
  ).stdout
    .split("\n")
    .filter(Boolean);
  for (const id of ids) {
    const types = (await run("xprop", ["-id", id, "_NET_WM_WINDOW_TYPE"])).stdout;
    if (types.includes(type)) return id;
  }
  return undefined;
}

/** A mapped dialog window of process `pid` (a file chooser or a message box), if one is open. */
export function dialogWindow(pid: number): Promise<string | undefined> {
  return visibleWindowOfType(pid, ".", "_NET_WM_WINDOW_TYPE_DIALOG");
}

/** Whether process `pid` shows a popup menu (the tray's context menu). */
export async function popupMenuShown(pid: number): Promise<boolean> {
  return (await visibleWindowOfType(pid, "", "_NET_WM_WINDOW_TYPE_POPUP_MENU")) !== undefined;
}

/** Keys typed into window `id` after giving it the focus, e.g. ["ctrl+l"] or "text". */
export async function typeInto(id: string, keys: string[] | string): Promise<void> {
  await runOk("xdotool", ["windowactivate", "--sync", id]);
  if (typeof keys === "string") await runOk("xdotool", ["type", "--delay", "20", keys]);
  else await runOk("xdotool", ["key", "--clearmodifiers", ...keys]);
}

/** The user's close request through the window manager (Alt+F4 on the focused window). */
export async function closeWindow(id: string): Promise<void> {
  await runOk("xdotool", ["windowactivate", "--sync", id]);
  await runOk("xdotool", ["key", "--clearmodifiers", "alt+F4"]);
}

export async function minimiseWindow(id: string): Promise<void> {
  await runOk("xdotool", ["windowminimize", "--sync", id]);
}

// ---------------------------------------------------------------- tray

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

// ---------------------------------------------------------------- notifications

export interface Notification {
  appName: string;
  summary: string;
  body: string;
  hasImage: boolean; // an "image-data" hint carries a picture
  actions: string[]; // key, label, key, label…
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

// ---------------------------------------------------------------- WebKitWebDriver

type Json = null | boolean | number | string | Json[] | { [key: string]: Json };

async function webdriver(method: string, path: string, body?: Json): Promise<Json> {
  const response = await fetch(`${env.webdriver}${path}`, {
    method,
    headers: { "content-type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const reply = (await response.json()) as { value: Json };
  if (!response.ok)
    throw new Error(`${method} ${path}: ${response.status} ${JSON.stringify(reply.value)}`);
  return reply.value;
}

export type InvokeOutcome = { ok: true; value: unknown } | { ok: false; error: string };

// Sessions not yet ended, for stopEverything.
const openSessions = new Set<Session>();

/** A driver session: the driver starts the program with `args` and drives its page. */
export class Session {
  private constructor(
    readonly id: string,
    readonly pid: number,
  ) {}

  /**
   * `binary` may be a wrapper that runs the program (see `exitRecordingBinary`); `program` is
   * the executable that ends up running, when it is not the build's.
   */
  static async start(args: string[] = [], binary = env.bin, program = env.bin): Promise<Session> {
    const before = new Set(programPids(program));
    const value = (await webdriver("POST", "/session", {
      capabilities: {
        alwaysMatch: { "webkitgtk:browserOptions": { binary, args } },
      },
    })) as { sessionId: string };
    const pid = await waitFor("the driven program's process", () =>
      programPids(program).find((p) => !before.has(p)),
    );
    const session = new Session(value.sessionId, pid);
    openSessions.add(session);
    await waitFor("the bridge in the page", () => session.execute("return !!window.__noorviaHost"));
    return session;
  }

  /** Opens `url` in the program's window and waits for the bridge there. */
  async navigate(url: string): Promise<void> {
    await webdriver("POST", `/session/${this.id}/url`, { url });
    await waitFor(`the bridge in ${url}`, () => this.execute("return !!window.__noorviaHost"));
  }

  execute<T = unknown>(script: string, args: Json[] = []): Promise<T> {
    return webdriver("POST", `/session/${this.id}/execute/sync`, {
      script,
      args,
    }) as Promise<T>;
  }

  /** `script` ends by calling its last argument (`arguments[arguments.length - 1]`) with the result. */
  executeAsync<T = unknown>(script: string, args: Json[] = []): Promise<T> {
    return webdriver("POST", `/session/${this.id}/execute/async`, {
      script,
      args,
    }) as Promise<T>;
  }

  /** Calls a bridge command from the page as the interface does. */
  invoke(cmd: string, args: Json = {}): Promise<InvokeOutcome> {
    return this.executeAsync<InvokeOutcome>(
      `const done = arguments[arguments.length - 1];
       window.__noorviaHost.invoke(arguments[0], arguments[1]).then(
         (value) => done({ ok: true, value: value === undefined ? null : value }),
         (error) => done({ ok: false, error: String(error) }));`,
      [cmd, args],
    );
  }

  /** A real click on the first element matching `selector`, as the user's would be. */
  async click(selector: string): Promise<void> {
    const element = (await webdriver("POST", `/session/${this.id}/element`, {
      using: "css selector",
      value: selector,
    })) as Record<string, string>;
    const id = Object.values(element)[0];
    await webdriver("POST", `/session/${this.id}/element/${id}/click`, {});
  }

  /** The page as the window shows it, as PNG bytes. */
  async screenshot(): Promise<Buffer> {
    const png = (await webdriver("GET", `/session/${this.id}/screenshot`)) as string;
    return Buffer.from(png, "base64");
  }

  async end(): Promise<void> {
    openSessions.delete(this);
    try {
      await webdriver("DELETE", `/session/${this.id}`);
    } catch {
      // the program may already be gone; the driver drops the session either way
    }
  }
}

/** A session on the program started with `args`, once its main window is on screen. */
export async function startShown(
  args: string[] = [],
): Promise<{ session: Session; window: WindowState }> {
  const session = await Session.start(args);
  const window = await waitForWindow(session.pid, "shown", (w) => w.mapped);
  return { session, window };
}

// ---------------------------------------------------------------- recitation

/** The default reciter's recordings of surah 114: the basmala (his 1:1), then its six verses. */
export const SURAH_114_RECORDINGS = [
  "001001",
  "114001",
  "114002",
  "114003",
  "114004",
  "114005",
  "114006",
];

/** Opens surah 114 in the page's Quran reader and waits for its six verses. */
export async function openSurah114(session: Session): Promise<void> {
  // the bridge is in the page before the frame has drawn its tabs
  await waitFor("the Quran tab", () =>
    session.execute<boolean>(
      "const tab = document.getElementById('tab-quran'); tab?.click(); return !!tab",
    ),
  );
  await waitFor("the surah list", () =>
    session.execute<boolean>("return document.querySelectorAll('.quran-row').length === 114"),
  );
  await session.execute("document.querySelectorAll('.quran-row')[113].click()");
  await waitFor("the reader of surah 114", () =>
    session.execute<boolean>("return document.querySelectorAll('.verse').length === 6"),
  );
}

/**
 * Where a test build of the program downloads verse recordings: its build settings
 * NOORVIA_RECITATION_SERVER (a loopback https origin with a port) and NOORVIA_RECITATION_CA,
 * read from the CMake cache of the build that made `env.bin`. Undefined for a build that
 * talks to the real server.
 */
/** Why the cases that need the loopback recitation server cannot run on this build. */
export const NOT_A_TEST_BUILD =
  "this build talks to the real recitation server (configure it with" +
  " NOORVIA_RECITATION_SERVER=https://127.0.0.1:<port> and NOORVIA_RECITATION_CA)";

export function recitationTestServer(): { port: number; caFile: string } | undefined {
  const cache = `${dirname(dirname(env.bin))}/CMakeCache.txt`;
  if (!existsSync(cache)) return undefined;
  const text = readFileSync(cache, "utf8");
  const setting = (name: string) => new RegExp(`^${name}:[A-Z]+=(.*)$`, "m").exec(text)?.[1] ?? "";
  const origin = /^https:\/\/127\.0\.0\.1:(\d+)$/.exec(setting("NOORVIA_RECITATION_SERVER"));
  const caFile = setting("NOORVIA_RECITATION_CA");
  return origin && caFile ? { port: Number(origin[1]), caFile } : undefined;
}

const VERSE_SERVER = fileURLToPath(
  new URL("../../core/tests/data/verse_server.py", import.meta.url),
);
const MAKE_TEST_CA = fileURLToPath(
  new URL("../../core/tests/data/make_test_ca.sh", import.meta.url),
);

/**
 * The loopback HTTPS verse server on `port`, serving `root` (recordings under
 * root/data/<folder>/), with a fresh CA written where the build expects it. Its output lists
 * the requests ("GET <path> <agent>"); root/rules.json adds delays and cut-off bodies.
 */
export async function startVerseServer(
  root: string,
  port: number,
  caFile: string,
): Promise<Started & { requests(): string[] }> {
  const tls = dirname(caFile);
  await runOk("sh", [MAKE_TEST_CA, tls]);
  const server = track(
    spawn(
      "/usr/bin/python3",
      [
        VERSE_SERVER,
        "--root",
        root,
        "--cert",
        `${tls}/server.crt`,
        "--key",
        `${tls}/server.key`,
        "--port",
        String(port),
      ],
      { stdio: ["ignore", "pipe", "pipe"] },
    ),
    "the verse server",
  );
  await waitFor("the verse server's port", () => server.output().startsWith(`${port}\n`));
  return Object.assign(server, {
    requests: () =>
      server
        .output()
        .split("\n")
        .filter((line) => line.startsWith("GET "))
        .map((line) => line.split(" ")[1]),
  });
}

// ---------------------------------------------------------------- the adhan's page events

export type PageEvent = [name: string, payload: unknown];

/** From now on, keeps every "adhan" and "adhan-state" event the page receives. */
export async function recordAdhanEvents(session: Session): Promise<void> {
  await session.execute(`
    window.__adhanEvents = [];
    for (const name of ["adhan", "adhan-state"])
      window.__noorviaHost.listen(name, (payload) => window.__adhanEvents.push([name, payload]));`);
}

/** The events kept since `recordAdhanEvents`, in order. */
export const adhanEvents = (session: Session) =>
  session.execute<PageEvent[]>("return window.__adhanEvents");

// ---------------------------------------------------------------- desktop services under fault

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

// ---------------------------------------------------------------- a full disk

/**
 * Whether this machine lets the cases mount a file system of their own (root or
 * CAP_SYS_ADMIN); the reason when it does not.
 */
export function mountRefusal(): string | undefined {
  const probe = `${env.work}/mount-probe`;
  mkdirSync(probe, { recursive: true });
  try {
    execFileSync("mount", ["-t", "tmpfs", "-o", "size=64k", "tmpfs", probe], {
      stdio: "pipe",
    });
    execFileSync("umount", [probe], { stdio: "pipe" });
    return undefined;
  } catch (error) {
    return error instanceof Error ? error.message : String(error);
  } finally {
    rmSync(probe, { recursive: true, force: true });
  }
}

/** A small RAM file system on `dir` (made if missing): it runs out of space at `bytes`. */
export class SmallDisk {
  private constructor(readonly dir: string) {}

  static async mount(dir: string, bytes: number): Promise<SmallDisk> {
    mkdirSync(dir, { recursive: true });
    await runOk("mount", ["-t", "tmpfs", "-o", `size=${bytes}`, "tmpfs", dir]);
    const disk = new SmallDisk(dir);
    mountedDisks.add(disk);
    return disk;
  }

  /** Grows or shrinks it, keeping what it holds. */
  async resize(bytes: number): Promise<void> {
    await runOk("mount", ["-o", `remount,size=${bytes}`, this.dir]);
  }

  /** Bytes still free. */
  async free(): Promise<number> {
    const out = await runOk("df", ["-B1", "--output=avail", this.dir]);
    return Number(out.trim().split("\n").at(-1));
  }

  async unmount(): Promise<void> {
    mountedDisks.delete(this);
    await runOk("umount", [this.dir]);
  }
}

const mountedDisks = new Set<SmallDisk>();

/** Unmounts every disk a case left mounted (after the programs using them have ended). */
export async function unmountDisks(): Promise<void> {
  for (const disk of [...mountedDisks]) await disk.unmount();
}
