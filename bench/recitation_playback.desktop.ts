// Recitation playback in the real program, from stored verses: the press of play to the
// player's "playing", and the silence between two verses (one verse's end to the next one's
// "playing", as the page's media element reports them). Runs inside the desktop harness:
//   E2E_BENCH=1 e2e/desktop/run recitation_playback
import { mkdirSync } from "node:fs";
import { afterEach, test } from "vitest";
import {
  env,
  generateTone,
  openSurah114,
  Session,
  stopEverything,
  SURAH_114_RECORDINGS,
  waitFor,
} from "../e2e/desktop/harness";

const RUNS = 4;

afterEach(stopEverything);

const median = (values: number[]) =>
  [...values].sort((a, b) => a - b)[values.length >> 1];
const range = (values: number[]) =>
  `${Math.min(...values).toFixed(1)}–${Math.max(...values).toFixed(1)}`;

test("stored verses: play to playing, gap between verses", async () => {
  // stored as a download leaves them, for the default reciter
  mkdirSync(`${env.work}/data/com.zarqelvo.noorvia/recitations/alafasy`, {
    recursive: true,
  });
  for (const [i, file] of SURAH_114_RECORDINGS.entries())
    await generateTone(
      `data/com.zarqelvo.noorvia/recitations/alafasy/${file}.mp3`,
      300 + 60 * i,
      [],
      2,
    );
  const s = await Session.start([]);
  await openSurah114(s);
  await s.execute(`
    window.__media = [];
    const play = HTMLMediaElement.prototype.play;
    HTMLMediaElement.prototype.play = function () {
      if (!this.__noted) {
        this.__noted = true;
        for (const type of ['playing', 'ended'])
          this.addEventListener(type, () => window.__media.push([type, performance.now()]));
      }
      return play.call(this);
    };`);

  const toPlaying: number[] = [];
  const gaps: number[] = [];
  for (let run = 0; run < RUNS; run++) {
    const pressed = await s.execute<number>(`
      window.__media.length = 0;
      const at = performance.now();
      document.querySelector('.play-button').click();
      return at;`);
    await waitFor(
      "the last verse to end",
      () =>
        s.execute<boolean>(
          "return window.__media.filter(([t]) => t === 'ended').length === 7",
        ),
      40_000,
    );
    const events = await s.execute<[string, number][]>("return window.__media");
    const playing = events.filter(([t]) => t === "playing").map(([, at]) => at);
    const ended = events.filter(([t]) => t === "ended").map(([, at]) => at);
    toPlaying.push(playing[0] - pressed);
    for (let i = 0; i + 1 < playing.length; i++)
      gaps.push(playing[i + 1] - ended[i]);
    await waitFor("the player idle", () =>
      s.execute<boolean>("return !!document.querySelector('.download-button')"),
    );
  }
  console.log(
    `stored verse, play pressed → "playing": ${median(toPlaying).toFixed(1)} ms median (${range(toPlaying)}), n=${toPlaying.length}`,
  );
  console.log(
    `silence between two stored verses (ended → next "playing"): ${median(gaps).toFixed(1)} ms median (${range(gaps)}), n=${gaps.length} (budget ≤ 150 ms)`,
  );
}, 180_000); // four plays of seven two-second verses outlast the default minute
