// Recitation in the real program, against a loopback verse server: a surah downloaded through
// the player bar with its progress, played from disk with the server gone, then deleted; and a
// verse streamed from the server, whose certificate only a test build's web view accepts.
// Needs a test build whose recitation server is a loopback origin (see scripts/test).
import { existsSync, mkdirSync, readFileSync, rmSync, truncateSync, writeFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { afterEach, describe, expect, test } from "vitest";
import { stopEverything } from "./harness/cleanup";
import { generateTone, run, waitFor } from "./harness/commands";
import { env, skipFor } from "./harness/env";
import {
  onEachClockStart,
  onEachPlayedMedia,
  openSurah114,
  recitationTestServer,
  startVerseServer,
  SURAH_114_RECORDINGS,
  NOT_A_TEST_BUILD,
} from "./harness/recitation";
import { Session } from "./harness/webdriver";
import { dialogWindow, typeInto } from "./harness/windows";

const server = recitationTestServer();
const skipped = skipFor("the recitation cases", server ? undefined : NOT_A_TEST_BUILD);

const OUT = fileURLToPath(new URL("../out", import.meta.url));
const FOLDER = "Alafasy_128kbps"; // the default reciter
const STORE = `${env.work}/data/com.zarqelvo.noorvia/recitations/alafasy`;
const FILES = SURAH_114_RECORDINGS.map((n) => `${n}.mp3`);

afterEach(stopEverything);

// Notes the source of every media element's first `playing`, in window.__played, and each
// stored verse started on the audio clock, with the length of the sound it plays, in
// window.__clock.
const NOTE_PLAYED_SOURCES =
  "window.__played = []; window.__clock = [];" +
  onEachPlayedMedia(
    "this.addEventListener('playing', () => window.__played.push(this.currentSrc));",
  ) +
  onEachClockStart("window.__clock.push(duration);");

const clockStarts = (s: Session) => s.execute<number[]>("return window.__clock");

const NO_CONNECTION_ERROR = "تعذّر الاتصال بالإنترنت. السور المحمّلة تعمل بدون اتصال.";
const DOWNLOAD_ERROR = "تعذّر التحميل. تأكد من الاتصال بالإنترنت وحاول مرة أخرى.";

const statusText = (s: Session) =>
  s.execute<string>("return document.querySelector('.player-status')?.textContent ?? ''");

describe.skipIf(skipped)("recitation", () => {
  test("downloads surah 114 with progress, plays it from disk verse by verse, deletes it", async () => {
    const root = `${env.work}/verse-root`;
    mkdirSync(`${root}/data/${FOLDER}`, { recursive: true });
    for (const [i, file] of FILES.entries())
      await generateTone(`verse-root/data/${FOLDER}/${file}`, 300 + 60 * i, [], 1.2);
    // slow enough in the middle for the percentage to be seen
    writeFileSync(
      `${root}/rules.json`,
      JSON.stringify({
        delay_ms: Object.fromEntries(FILES.slice(2, 5).map((f) => [`/data/${FOLDER}/${f}`, 400])),
      }),
    );
    const verses = await startVerseServer(root, server!.port, server!.caFile);

    const s = await Session.start([]);
    await openSurah114(s);
    expect(await statusText(s)).toBe("عبر الإنترنت");
    // every text the bar shows on the way
    await s.execute(`
      window.__barTexts = [];
      const note = () => {
        const text = document.querySelector('.player-status')?.textContent;
        if (text && window.__barTexts.at(-1) !== text) window.__barTexts.push(text);
      };
      new MutationObserver(note).observe(document.body, { subtree: true, childList: true, characterData: true });`);

    await s.click(".download-button");
    await waitFor(
      "the surah stored",
      async () => (await statusText(s)) === "محمّلة، تعمل بدون إنترنت",
      20_000,
    ).catch(async (error: Error) => {
      const texts = await s.execute<string[]>("return window.__barTexts");
      throw new Error(
        `${error.message}; the bar said: ${texts.join(" | ")}; the server got: ${verses.output()}`,
      );
    });
    const texts = await s.execute<string[]>("return window.__barTexts");
    const percents = texts.filter((t) => t.startsWith("تحميل السورة"));
    expect(percents.length, texts.join(" | ")).toBeGreaterThanOrEqual(3);
    expect(percents).toContain("تحميل السورة ٤٣٪"); // 3 of 7
    expect(verses.requests()).toEqual(FILES.map((f) => `/data/${FOLDER}/${f}`));
    for (const file of FILES)
      expect(
        readFileSync(`${STORE}/${file}`).equals(readFileSync(`${root}/data/${FOLDER}/${file}`)),
        file,
      ).toBe(true);
    expect(existsSync(`${STORE}/114006.mp3.part`)).toBe(false);

    // no network from here on: what plays comes from disk
    await verses.stop();
    await s.execute(NOTE_PLAYED_SOURCES);
    await s.click(".play-button");
    await waitFor("the basmala playing", async () => (await statusText(s)) === "البسملة");
    await waitFor(
      "the sound on the default output",
      async () =>
        !env.pulse || (await run("pactl", ["list", "short", "sink-inputs"])).stdout.trim() !== "",
    );
    await waitFor("verse 2 playing", async () => (await statusText(s)) === "الآية ٢", 15_000);
    // decoded from disk and played on the audio clock, each without its encoder's silence
    expect(await s.execute<string[]>("return window.__played")).toEqual([]);
    const starts = await clockStarts(s);
    expect(starts.length).toBeGreaterThanOrEqual(3);
    for (const seconds of starts) expect(seconds).toBeCloseTo(1.2, 3);

    await s.click('[aria-label="إيقاف"]');
    await waitFor("the player stopped", async () =>
      s.execute<boolean>("return !!document.querySelector('.download-button .accent')"),
    );
    await s.click(".download-button");
    const question = await waitFor("the delete question", () => dialogWindow(s.pid));
    await typeInto(question, ["Return"]);
    await waitFor("the surah's files gone", () =>
      FILES.slice(1).every((f) => !existsSync(`${STORE}/${f}`)),
    );
    // the basmala stays: every other surah's download shares it
    expect(existsSync(`${STORE}/001001.mp3`)).toBe(true);
    await waitFor("the bar back online", async () => (await statusText(s)) === "عبر الإنترنت");
  });

  test("with no server: play says the connection is missing, a download shows its own failure", async () => {
    rmSync(STORE, { recursive: true, force: true });
    const s = await Session.start([]);
    await openSurah114(s);
    const failure = () =>
      s.execute<string>("return document.querySelector('.player-status.error')?.textContent ?? ''");
    // the bar's own line goes into the error when the failure does not come
    const failureShown = (what: string, error: string) =>
      waitFor(what, async () => (await failure()) === error, 20_000).catch(async (e: Error) => {
        throw new Error(`${e.message}; the bar says ${await statusText(s)}`);
      });
    await s.click(".play-button");
    await failureShown("the playback's failure", NO_CONNECTION_ERROR);
    mkdirSync(OUT, { recursive: true });
    writeFileSync(`${OUT}/recitation-offline.png`, await s.screenshot());
    await s.click(".download-button");
    await failureShown("the download's own failure", DOWNLOAD_ERROR);
    await waitFor(
      "the bar back to streaming once the download's failure has been shown",
      async () => (await statusText(s)) === "عبر الإنترنت",
      10_000,
    );
  });

  test("streams a verse that is not stored from the recitation server", async () => {
    // nothing stored, also not the basmala a deleted download leaves behind
    rmSync(STORE, { recursive: true, force: true });
    const root = `${env.work}/verse-root-streamed`;
    mkdirSync(`${root}/data/${FOLDER}`, { recursive: true });
    for (const [i, file] of FILES.entries())
      await generateTone(`verse-root-streamed/data/${FOLDER}/${file}`, 300 + 60 * i, [], 1.2);
    const verses = await startVerseServer(root, server!.port, server!.caFile);
    const s = await Session.start([]);
    await openSurah114(s);
    expect(await statusText(s)).toBe("عبر الإنترنت");
    await s.execute(NOTE_PLAYED_SOURCES);
    await s.click(".play-button");
    await waitFor(
      "verse 1 playing from the server",
      async () => (await statusText(s)) === "الآية ١",
      15_000,
    ).catch(async (error: Error) => {
      throw new Error(
        `${error.message}; the bar says ${await statusText(s)}; the server got: ${verses.output()}`,
      );
    });
    const origin = `https://127.0.0.1:${server!.port}`;
    const played = await s.execute<string[]>("return window.__played");
    expect(played.slice(0, 2)).toEqual([
      `${origin}/data/${FOLDER}/001001.mp3`,
      `${origin}/data/${FOLDER}/114001.mp3`,
    ]);
    expect(verses.requests()).toContain(`/data/${FOLDER}/114001.mp3`);
  });

  test("a stored verse paused mid-way holds the audio clock, and the surah plays on from there", async () => {
    rmSync(STORE, { recursive: true, force: true });
    mkdirSync(STORE, { recursive: true });
    for (const [i, file] of FILES.entries())
      await generateTone(
        `data/com.zarqelvo.noorvia/recitations/alafasy/${file}`,
        300 + 60 * i,
        [],
        1.2,
      );
    const s = await Session.start([]);
    await openSurah114(s);
    await s.execute(`${NOTE_PLAYED_SOURCES}
      const resume = AudioContext.prototype.resume;
      AudioContext.prototype.resume = function () {
        window.__context = this;
        return resume.call(this);
      };`);
    const clock = () =>
      s.execute<{ state: string; time: number }>(
        "return { state: window.__context.state, time: window.__context.currentTime }",
      );
    await s.click(".play-button");
    await waitFor("verse 1 playing", async () => (await statusText(s)) === "الآية ١", 15_000);
    await s.click(".play-button");
    const held = await waitFor("the clock held", async () => {
      const now = await clock();
      return now.state === "suspended" && now.time;
    });
    mkdirSync(OUT, { recursive: true });
    writeFileSync(`${OUT}/recitation-paused.png`, await s.screenshot());
    expect((await clock()).time).toBe(held);
    expect(await statusText(s)).toBe("الآية ١");
    await s.click(".play-button");
    await waitFor("verse 6 playing", async () => (await statusText(s)) === "الآية ٦", 15_000);
    await waitFor("the surah's end", async () =>
      s.execute<boolean>("return !!document.querySelector('.download-button')"),
    );
    expect(await clockStarts(s)).toHaveLength(7);
    expect(await s.execute<string[]>("return window.__played")).toEqual([]);
  });

  test("a stored verse far above a verse's size is never read: it streams from the server", async () => {
    rmSync(STORE, { recursive: true, force: true });
    const root = `${env.work}/verse-root-oversized`;
    mkdirSync(`${root}/data/${FOLDER}`, { recursive: true });
    mkdirSync(STORE, { recursive: true });
    for (const [i, file] of FILES.entries()) {
      await generateTone(`verse-root-oversized/data/${FOLDER}/${file}`, 300 + 60 * i, [], 1.2);
      writeFileSync(`${STORE}/${file}`, readFileSync(`${root}/data/${FOLDER}/${file}`));
    }
    // a damaged store: verse 1 is 100 GB (sparse, it takes no disk)
    truncateSync(`${STORE}/114001.mp3`, 100 * 2 ** 30);
    const verses = await startVerseServer(root, server!.port, server!.caFile);
    const s = await Session.start([]);
    await openSurah114(s);
    await s.execute(NOTE_PLAYED_SOURCES);
    await s.click(".play-button");
    await waitFor("verse 2 playing", async () => (await statusText(s)) === "الآية ٢", 15_000);
    // the basmala and verse 2 from disk on the audio clock, verse 1 streamed between them
    expect(await s.execute<string[]>("return window.__played")).toEqual([
      `https://127.0.0.1:${server!.port}/data/${FOLDER}/114001.mp3`,
    ]);
    expect((await clockStarts(s)).length).toBeGreaterThanOrEqual(2);
    // asked for ahead while the basmala plays, then again to play
    expect(new Set(verses.requests())).toEqual(new Set([`/data/${FOLDER}/114001.mp3`]));
  });
});
