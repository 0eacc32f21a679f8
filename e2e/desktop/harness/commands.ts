// Waiting for a condition, running a command to its end, and the tones the cases play.
import { execFile } from "node:child_process";
import { beforeAll } from "vitest";
import { env, TEST_AUDIO } from "./env";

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
