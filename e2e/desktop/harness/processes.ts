// Processes the cases start, and the program's processes as /proc shows them.
import { spawn, type ChildProcess } from "node:child_process";
import {
  existsSync,
  readFileSync,
  readlinkSync,
  readdirSync,
  rmSync,
  writeFileSync,
} from "node:fs";
import { waitFor } from "./commands";
import { env } from "./env";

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

/** Stops every process started through `track` that still runs. */
export async function stopStarted(): Promise<void> {
  await Promise.all([...running].map((p) => p.stop()));
}

export function track(child: ChildProcess, name: string): Started {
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
