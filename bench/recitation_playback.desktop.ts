// Recitation playback in the real program. Stored verses: the press of play to the player's
// "playing", and the silence between two verses, both as the page's media element reports it
// (one verse's `ended` to the next one's `playing`) and as it reaches the sound output (the
// null sink recorded, silence between one tone and the next). Streamed verses, with a test
// build pointed at the loopback verse server: the press of play to "playing". Runs inside the
// desktop harness:
//   E2E_BENCH=1 e2e/desktop/run recitation_playback
import { mkdirSync, readFileSync, rmSync } from "node:fs";
import { afterEach, test } from "vitest";
import { stopEverything } from "../e2e/desktop/harness/cleanup";
import { generateTone, run, waitFor } from "../e2e/desktop/harness/commands";
import { env } from "../e2e/desktop/harness/env";
import { recordOutput } from "../e2e/desktop/harness/processes";
import {
  openSurah114,
  recitationTestServer,
  startVerseServer,
  SURAH_114_RECORDINGS,
} from "../e2e/desktop/harness/recitation";
import { Session } from "../e2e/desktop/harness/webdriver";

const RUNS = 4;
const RATE = 8000; // what recordOutput writes
const STORE = `${env.work}/data/com.zarqelvo.noorvia/recitations/alafasy`;
const FOLDER = "Alafasy_128kbps"; // the default reciter on the server

afterEach(stopEverything);

const median = (values: number[]) => [...values].sort((a, b) => a - b)[values.length >> 1];
const range = (values: number[]) =>
  `${Math.min(...values).toFixed(0)}–${Math.max(...values).toFixed(0)}`;
const figure = (values: number[]) =>
  `${median(values).toFixed(0)} ms median (${range(values)}), n=${values.length}`;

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

/** A stretch's pitch in Hz, from its zero crossings. */
function pitch(samples: Int16Array, [from, to]: [number, number]): number {
  const first = Math.round((from / 1000) * RATE);
  const last = Math.round((to / 1000) * RATE);
  let crossings = 0;
  for (let i = first + 1; i < last; i++) if (samples[i - 1] < 0 !== samples[i] < 0) crossings++;
  return crossings / 2 / ((to - from) / 1000);
}

/**
 * The verses heard, one per tone: stretches of the same pitch (the tones are 60 Hz apart)
 * are one verse with dropouts in it, which are counted apart.
 */
function versesHeard(samples: Int16Array): {
  spans: [number, number][];
  dropouts: number;
} {
  const verses: { span: [number, number]; hz: number }[] = [];
  let dropouts = 0;
  for (const span of soundSpans(samples)) {
    const hz = pitch(samples, span);
    const last = verses.at(-1);
    if (last && Math.abs(last.hz - hz) < 25) {
      last.span[1] = span[1];
      dropouts++;
    } else verses.push({ span, hz });
  }
  return { spans: verses.map((v) => v.span), dropouts };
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
const NOTE_MEDIA_EVENTS = `
  window.__media = [];
  const play = HTMLMediaElement.prototype.play;
  HTMLMediaElement.prototype.play = function () {
    if (!this.__noted) {
      this.__noted = true;
      for (const type of ['playing', 'ended'])
        this.addEventListener(type, () => window.__media.push([type, performance.now()]));
    }
    return play.call(this);
  };`;

const pressPlay = (s: Session) =>
  s.execute<number>(`
    window.__media.length = 0;
    const at = performance.now();
    document.querySelector('.play-button').click();
    return at;`);

// the bar shows its download button again once nothing plays
const idle = (s: Session) =>
  waitFor("the player idle", () =>
    s.execute<boolean>("return !!document.querySelector('.download-button')"),
  );

const mediaEvents = async (s: Session) => {
  const events = await s.execute<[string, number][]>("return window.__media");
  return {
    playing: events.filter(([t]) => t === "playing").map(([, at]) => at),
    ended: events.filter(([t]) => t === "ended").map(([, at]) => at),
  };
};

/** Presses play and waits for the surah's seven recordings to end; adds its figures to the lists. */
async function playThrough(s: Session, toPlaying: number[], gaps: number[]): Promise<void> {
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
  await s.execute(NOTE_MEDIA_EVENTS);

  const toPlaying: number[] = [];
  const gaps: number[] = [];
  const heard: number[] = [];
  let dropouts = 0;
  for (let run = 0; run < RUNS; run++) {
    const recording = `${env.work}/output-${run}.raw`;
    const recorder = env.pulse ? recordOutput(recording) : undefined;
    await playThrough(s, toPlaying, gaps);
    await idle(s);
    if (!recorder) continue;
    await recorder.stop();
    const { spans, dropouts: lost } = versesHeard(readSamples(recording));
    dropouts += lost;
    if (spans.length !== 7)
      throw new Error(`the output held ${spans.length} tones, not 7: ${JSON.stringify(spans)}`);
    for (let i = 0; i + 1 < spans.length; i++) heard.push(spans[i + 1][0] - spans[i][1]);
  }
  console.log(`stored verse, play pressed → "playing": ${figure(toPlaying)}`);
  console.log(
    `silence between two stored verses, ended → next "playing": ${figure(gaps)} (budget ≤ 150 ms)`,
  );
  if (heard.length) {
    const own = await ownSilence(`${STORE}/114001.mp3`);
    console.log(
      `silence between two stored verses at the output: ${figure(heard)}; the recordings' own lead-in and tail: ${own.toFixed(0)} ms; dropouts inside verses: ${dropouts}`,
    );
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
      await playThrough(s, toPlaying, gaps);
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
