// Recitation playback in the real program. Stored verses: the press of play to the first
// verse's start on the page's audio clock, the silence the player left between two verses on
// that clock (one verse's end to the next one's start), and the silence between them as it
// reaches the sound output (the null sink recorded, silence between one tone and the next).
// Streamed verses, with a test build pointed at the loopback verse server: the press of play
// to the media element's "playing", and one verse's `ended` to the next one's `playing`. Runs
// inside the desktop harness:
//   E2E_BENCH=1 e2e/desktop/run recitation_playback
import { existsSync, mkdirSync, readFileSync, rmSync, statSync } from "node:fs";
import { afterEach, test } from "vitest";
import { stopEverything } from "../e2e/desktop/harness/cleanup";
import { generateTone, run, waitFor } from "../e2e/desktop/harness/commands";
import { env } from "../e2e/desktop/harness/env";
import { recordOutput } from "../e2e/desktop/harness/processes";
import {
  onEachClockStart,
  onEachPlayedMedia,
  openSurah114,
  recitationTestServer,
  startVerseServer,
  SURAH_114_RECORDINGS,
} from "../e2e/desktop/harness/recitation";
import { Session } from "../e2e/desktop/harness/webdriver";
import { msFigure } from "./timing";

const RUNS = 4;
const RATE = 8000; // what recordOutput writes
const STORE = `${env.work}/data/com.zarqelvo.noorvia/recitations/alafasy`;
const FOLDER = "Alafasy_128kbps"; // the default reciter on the server

afterEach(stopEverything);

const figure = (values: number[]) => msFigure(values, 0);

/** Sounding stretches of raw 8 kHz mono 16-bit samples, in ms, judged by 5 ms windows. */
function soundSpans(samples: Int16Array): [number, number][] {
  const window = RATE / 200;
  const spans: [number, number][] = [];
  let from = -1;
  for (let i = 0; i + window <= samples.length; i += window) {
    let energy = 0;
    for (let j = i; j < i + window; j++) energy += samples[j] * samples[j];
    const sounding = Math.sqrt(energy / window) > 300; // the tones' RMS is about 2,900
    const at = (i / RATE) * 1000;
    if (sounding && from < 0) from = at;
    if (!sounding && from >= 0) {
      spans.push([from, at]);
      from = -1;
    }
  }
  if (from >= 0) spans.push([from, (samples.length / RATE) * 1000]);
  return spans;
}

/** The tones of the seven recordings, in the order they play: 60 Hz apart. */
const TONES = SURAH_114_RECORDINGS.map((_, i) => 300 + 60 * i);

/** Which of the tones sounds in the 40 ms from `at` ms, judged by its zero crossings; -1 if none. */
function toneAt(samples: Int16Array, at: number): number {
  const first = Math.round((at / 1000) * RATE);
  const last = Math.min(samples.length, first + RATE / 25);
  let crossings = 0;
  for (let i = first + 1; i < last; i++) if (samples[i - 1] < 0 !== samples[i] < 0) crossings++;
  const hz = crossings / 2 / ((last - first) / RATE);
  const nearest = TONES.findIndex((tone) => Math.abs(tone - hz) < 25);
  return nearest;
}

/**
 * The verses heard, one per tone, as stretches in ms: a verse starts where the next tone
 * sounds and holds for 100 ms, and ends where sound stops before it (or where the next one
 * starts, when nothing is silent between them). Silences inside a verse are its dropouts.
 */
function versesHeard(samples: Int16Array): {
  spans: [number, number][];
  dropouts: number;
} {
  const step = RATE / 200;
  const spans: [number, number][] = [];
  let dropouts = 0;
  let silentSince = -1;
  for (let i = 0; i + step <= samples.length; i += step) {
    const at = (i / RATE) * 1000;
    let energy = 0;
    for (let j = i; j < i + step; j++) energy += samples[j] * samples[j];
    if (Math.sqrt(energy / step) <= 300) {
      // the tones' RMS is about 2,900
      if (silentSince < 0) silentSince = at;
      continue;
    }
    const next = spans.length;
    if (next < TONES.length && toneAt(samples, at) === next && toneAt(samples, at + 60) === next) {
      if (next > 0) spans[next - 1][1] = silentSince >= 0 ? silentSince : at;
      spans.push([at, -1]);
    } else if (silentSince >= 0 && next > 0) dropouts++;
    silentSince = -1;
  }
  const last = spans.at(-1);
  if (last) last[1] = silentSince >= 0 ? silentSince : (samples.length / RATE) * 1000;
  return { spans, dropouts };
}

const readSamples = (path: string) => {
  const bytes = readFileSync(path);
  return new Int16Array(bytes.buffer, bytes.byteOffset, bytes.length >> 1);
};

/** The silence a recording carries itself at its start and its end, decoded by GStreamer. */
async function ownSilence(file: string): Promise<number> {
  const raw = `${env.work}/own-silence.raw`;
  const r = await run("gst-launch-1.0", [
    "-q",
    "filesrc",
    `location=${file}`,
    "!",
    "decodebin",
    "!",
    "audioconvert",
    "!",
    "audioresample",
    "!",
    `audio/x-raw,format=S16LE,channels=1,rate=${RATE}`,
    "!",
    "filesink",
    `location=${raw}`,
  ]);
  if (r.code !== 0) throw new Error(`decoding ${file}: ${r.stderr}`);
  const samples = readSamples(raw);
  const spans = soundSpans(samples);
  return spans[0][0] + ((samples.length / RATE) * 1000 - spans.at(-1)![1]);
}

// Notes every media element's `playing` and `ended`, with the page's clock, in window.__media.
const NOTE_MEDIA_EVENTS =
  "window.__media = [];" +
  onEachPlayedMedia(`
      for (const type of ['playing', 'ended'])
        this.addEventListener(type, () => window.__media.push([type, performance.now()]));`);

// Notes each verse started on the audio clock, in window.__clock: when it starts on the page's
// clock, and its start and length on the audio clock, in seconds.
const NOTE_CLOCK_STARTS =
  "window.__clock = [];" +
  onEachClockStart(
    "window.__clock.push([performance.now() + (when - this.context.currentTime) * 1000, when, duration]);",
  );

// A press the web view takes for the user's (its audio clock runs only after one), noted on the
// page's clock.
async function pressPlay(s: Session): Promise<number> {
  await s.execute(`
    window.__media.length = 0;
    if (window.__clock) window.__clock.length = 0;
    window.__pressed = undefined;
    document.querySelector('.play-button').addEventListener(
      'click', () => { window.__pressed = performance.now(); }, { capture: true, once: true });`);
  await s.click(".play-button");
  return waitFor("the press noted", () => s.execute<number | undefined>("return window.__pressed"));
}

// the bar shows its download button again once nothing plays
const idle = (s: Session, timeoutMs?: number) =>
  waitFor(
    "the player idle",
    () => s.execute<boolean>("return !!document.querySelector('.download-button')"),
    timeoutMs,
  );

const mediaEvents = async (s: Session) => {
  const events = await s.execute<[string, number][]>("return window.__media");
  return {
    playing: events.filter(([t]) => t === "playing").map(([, at]) => at),
    ended: events.filter(([t]) => t === "ended").map(([, at]) => at),
  };
};

/** Presses play and waits for the seven stored recordings to end; adds its figures to the lists. */
async function playStored(s: Session, toStart: number[], gaps: number[]): Promise<void> {
  const pressed = await pressPlay(s);
  await waitFor(
    "the seven verses started",
    () => s.execute<boolean>("return window.__clock.length === 7"),
    40_000,
  );
  await idle(s, 40_000);
  const starts = await s.execute<[number, number, number][]>("return window.__clock");
  toStart.push(starts[0][0] - pressed);
  for (let i = 0; i + 1 < starts.length; i++)
    gaps.push((starts[i + 1][1] - starts[i][1] - starts[i][2]) * 1000);
}

/** Presses play and waits for the surah's seven streamed recordings to end; adds its figures. */
async function playStreamed(s: Session, toPlaying: number[], gaps: number[]): Promise<void> {
  const pressed = await pressPlay(s);
  await waitFor(
    "the last verse to end",
    () => s.execute<boolean>("return window.__media.filter(([t]) => t === 'ended').length === 7"),
    40_000,
  );
  const { playing, ended } = await mediaEvents(s);
  toPlaying.push(playing[0] - pressed);
  for (let i = 0; i + 1 < playing.length; i++) gaps.push(playing[i + 1] - ended[i]);
}

test("stored verses: play to playing, silence between verses", async () => {
  // stored as a download leaves them, for the default reciter
  mkdirSync(STORE, { recursive: true });
  for (const [i, file] of SURAH_114_RECORDINGS.entries())
    await generateTone(
      `data/com.zarqelvo.noorvia/recitations/alafasy/${file}.mp3`,
      300 + 60 * i,
      [],
      2,
    );
  const s = await Session.start([]);
  await openSurah114(s);
  await s.execute(NOTE_MEDIA_EVENTS + NOTE_CLOCK_STARTS);

  const toStart: number[] = [];
  const gaps: number[] = [];
  const heard: number[] = [];
  const lengths: number[] = []; // of each verse but the last, which the recorder may cut
  let dropouts = 0;
  for (let run = 0; run < RUNS; run++) {
    const recording = `${env.work}/output-${run}.raw`;
    const recorder = env.pulse ? recordOutput(recording) : undefined;
    // the null sink's silence reaches the file once the recorder listens
    if (recorder)
      await waitFor(
        "the recorder listening",
        () => existsSync(recording) && statSync(recording).size > 0,
      );
    await playStored(s, toStart, gaps);
    if (!recorder) continue;
    await recorder.stop();
    const { spans, dropouts: lost } = versesHeard(readSamples(recording));
    dropouts += lost;
    if (spans.length !== 7)
      throw new Error(`the output held ${spans.length} tones, not 7: ${JSON.stringify(spans)}`);
    for (let i = 0; i + 1 < spans.length; i++) heard.push(spans[i + 1][0] - spans[i][1]);
    for (const [from, to] of spans.slice(0, -1)) lengths.push(to - from);
  }
  const played = await s.execute<number>("return window.__media.length");
  if (played !== 0) throw new Error(`a media element played stored verses (${played} events)`);
  console.log(`stored verse, play pressed → started on the audio clock: ${figure(toStart)}`);
  console.log(
    `silence between two stored verses on the audio clock, one's end → the next one's start: ${figure(gaps)}`,
  );
  if (heard.length) {
    const own = await ownSilence(`${STORE}/114001.mp3`);
    console.log(
      `silence between two stored verses at the output: ${figure(heard)} (budget ≤ 60 ms quiet, ≤ 150 ms at load 6); the recordings' own lead-in and tail, left out in playing: ${own.toFixed(0)} ms; dropouts inside verses: ${dropouts}`,
    );
    console.log(`a two-second verse as heard: ${figure(lengths)}`);
  }
}, 240_000); // four plays of seven two-second verses outlast the default minute

const server = recitationTestServer();

test.skipIf(!server)(
  "streamed verses: play to playing from the loopback server",
  async () => {
    rmSync(STORE, { recursive: true, force: true });
    const root = `${env.work}/verse-root`;
    mkdirSync(`${root}/data/${FOLDER}`, { recursive: true });
    for (const [i, file] of SURAH_114_RECORDINGS.entries())
      await generateTone(`verse-root/data/${FOLDER}/${file}.mp3`, 300 + 60 * i, [], 2);
    const verses = await startVerseServer(root, server!.port, server!.caFile);
    const s = await Session.start([]);
    await openSurah114(s);
    await s.execute(NOTE_MEDIA_EVENTS);

    const toPlaying: number[] = [];
    const gaps: number[] = [];
    let fetched = 0;
    for (let run = 0; run < RUNS; run++) {
      const before = verses.requests().length;
      await playStreamed(s, toPlaying, gaps);
      if (verses.requests().slice(before).includes(`/data/${FOLDER}/001001.mp3`)) fetched++;
      await idle(s);
    }
    console.log(
      `streamed verse, play pressed → "playing": ${figure(toPlaying)}; the first verse requested from the server in ${fetched} of ${RUNS} plays`,
    );
    console.log(`silence between two streamed verses, ended → next "playing": ${figure(gaps)}`);
  },
  240_000,
);
