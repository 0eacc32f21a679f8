// The default adhan that ships with the program, fired by an alarm, reaches the audio output:
// the null sink's monitor is recorded and its level compared with the recording's own.
import { execFileSync, spawn } from "node:child_process";
import { readFileSync } from "node:fs";
import { dirname } from "node:path";
import { afterEach, describe, expect, test } from "vitest";
import { stopEverything } from "./harness/cleanup";
import { waitFor } from "./harness/commands";
import { env, NO_AUDIO, skipFor } from "./harness/env";
import { Session } from "./harness/webdriver";

afterEach(stopEverything);

const RATE = 44100;
const CHANNELS = 2;
const VOLUME = 0.9;
const WINDOW = RATE / 100; // 10 ms
const AUDIBLE_DBFS = -60;
const COMPARED_S = 3;

const SHIPPED = new URL("../../resources/adhan/nabawi.mp3", import.meta.url);

function dbfs(samples: Int16Array, from: number, to: number): number {
  let sum = 0;
  for (let i = from; i < to; i++) sum += samples[i] * samples[i];
  const rms = Math.sqrt(sum / Math.max(1, to - from)) / 32768;
  return rms > 0 ? 20 * Math.log10(rms) : -Infinity;
}

function int16(buffer: Buffer): Int16Array {
  const copy = Buffer.from(buffer); // aligned
  return new Int16Array(copy.buffer, copy.byteOffset, Math.floor(copy.length / 2));
}

/** Index (in interleaved samples) of the first 10 ms window above the audible level. */
function onset(samples: Int16Array): number | undefined {
  const step = WINDOW * CHANNELS;
  for (let i = 0; i + step <= samples.length; i += step)
    if (dbfs(samples, i, i + step) > AUDIBLE_DBFS) return i;
  return undefined;
}

/** Records the sink's monitor as raw 16-bit stereo until `stop` is called. */
function recordMonitor() {
  const child = spawn(
    "parec",
    [
      "-d",
      `${env.pulseSink}.monitor`,
      "--raw",
      "--format=s16le",
      `--rate=${RATE}`,
      `--channels=${CHANNELS}`,
      "--latency-msec=10",
    ],
    { stdio: ["ignore", "pipe", "pipe"] },
  );
  const chunks: Buffer[] = [];
  let firstDataAt = 0;
  child.stdout.on("data", (chunk: Buffer) => {
    if (chunks.length === 0)
      firstDataAt = Date.now() - (chunk.length / (2 * CHANNELS) / RATE) * 1000;
    chunks.push(chunk);
  });
  const exited = new Promise((ok) => child.on("exit", ok));
  const samples = () => int16(Buffer.concat(chunks));
  return {
    started: () => waitFor("the monitor recording", () => chunks.length > 0),
    /** Waits until `seconds` of sound have been recorded after its onset. */
    heard: (seconds: number) =>
      waitFor(
        `${seconds} s of the recording at the output`,
        () => {
          const recorded = samples();
          const start = onset(recorded);
          return start !== undefined && recorded.length >= start + seconds * RATE * CHANNELS;
        },
        30_000,
      ),
    async stop() {
      child.kill("SIGTERM");
      await exited;
      return { samples: samples(), firstDataAt };
    },
  };
}

function decodedLevel(path: string): number {
  const decoded = execFileSync(
    "ffmpeg",
    [
      "-v",
      "error",
      "-i",
      path,
      "-t",
      String(COMPARED_S),
      "-f",
      "s16le",
      "-ac",
      String(CHANNELS),
      "-ar",
      String(RATE),
      "-",
    ],
    { maxBuffer: 64 << 20 },
  );
  const samples = int16(decoded);
  return dbfs(samples, 0, samples.length);
}

const noAudio = skipFor("the shipped adhan case", NO_AUDIO);

describe.skipIf(noAudio)("shipped adhan", () => {
  test("an alarm with the default sound plays the shipped recording at the output", async () => {
    const installed = `${dirname(env.bin)}/adhan/nabawi.mp3`;
    expect(readFileSync(installed).equals(readFileSync(SHIPPED))).toBe(true);

    const session = await Session.start(["--hidden"]);
    await session.execute(`
      window.__adhanAt = 0;
      window.__noorviaHost.listen("adhan", () => { window.__adhanAt = Date.now(); });`);
    const monitor = recordMonitor();
    await monitor.started();

    const alarm = {
      id: 991_001,
      triggerAt: Date.now() + 1000,
      kind: "adhan",
      event: "dhuhr",
      title: "حان الآن وقت صلاة الظهر",
      body: "اختبار الأذان المرفق",
      sound: "bundled:nabawi",
      url: null,
    };
    // Re-sent until it fires: the page's own sync may replace the schedule meanwhile.
    await waitFor(
      "the alarm to fire",
      async () => {
        await session.invoke("set_preferences", {
          prefs: { volume: VOLUME, showWindowOnAdhan: false },
        });
        await session.invoke("set_schedule", { alarms: [alarm] });
        return (await session.execute<number>("return window.__adhanAt")) > 0;
      },
      15_000,
      500,
    );
    await waitFor("playback", async () => {
      const playing = await session.invoke("is_adhan_playing");
      return playing.ok && playing.value === true;
    });
    await monitor.heard(COMPARED_S);
    await session.invoke("stop_adhan");
    const { samples, firstDataAt } = await monitor.stop();
    const firedAt = await session.execute<number>("return window.__adhanAt");
    await session.end();

    const start = onset(samples);
    expect(start, "nothing audible reached the sink").toBeDefined();
    const end = start! + COMPARED_S * RATE * CHANNELS;
    expect(samples.length).toBeGreaterThanOrEqual(end);
    const heard = dbfs(samples, start!, end);
    // The recording's own opening, at the alarm's volume: the same audio, not some other sound.
    const expected = decodedLevel(installed) + 20 * Math.log10(VOLUME);
    expect(Math.abs(heard - expected), `heard ${heard} dBFS, expected ${expected}`).toBeLessThan(
      1.5,
    );

    // For bench/adhan_audio.sh: when the first audible sample reached the sink (to within the
    // recorder's 10 ms latency), against the alarm's firing (its "adhan" event in the page).
    if (process.env.E2E_REPORT_TIMING === "1") {
      const audibleAt = firstDataAt + (start! / CHANNELS / RATE) * 1000;
      console.log(`adhan-timing fired-to-audible-ms=${Math.round(audibleAt - firedAt)}`);
    }
  });
});
