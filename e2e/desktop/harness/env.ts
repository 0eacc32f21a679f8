// The run's settings, as e2e/desktop/run hands them to the cases, and how a case that needs what
// the machine lacks is skipped.
import { fileURLToPath } from "node:url";

export function required(name: string): string {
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

/** The tests' audio tool: tones and the null sink. */
export const TEST_AUDIO = fileURLToPath(new URL("../../../tools/test-audio", import.meta.url));
export const APP_TITLE = "نورفيا";
