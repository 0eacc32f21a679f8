// The program while the desktop's services fail under it and while its disk runs full: the
// notification daemon, the audio server and the tray hosts killed and brought back, an alarm
// due while they are gone, and a recitation or an update download that fills the disk.
import { createHash, randomBytes } from "node:crypto";
import { mkdirSync, readdirSync, readFileSync, statSync, writeFileSync } from "node:fs";
import { afterEach, beforeAll, describe, expect, test } from "vitest";
import { fireAdhanAlarm } from "./harness/adhan_alarm";
import { adhanEvents, recordAdhanEvents } from "./harness/adhan_events";
import { stopEverything } from "./harness/cleanup";
import { toneForCases, waitFor } from "./harness/commands";
import {
  killAudioServer,
  killNotificationDaemon,
  notificationsShown,
  restoreDesktopServices,
  resumeNotificationDaemon,
  reviveNotifications,
  soundPlaying,
  startAudioServer,
  stopNotificationDaemon,
} from "./harness/desktop_faults";
import { env, NO_AUDIO, skipFor } from "./harness/env";
import { mountRefusal, SmallDisk, unmountDisks } from "./harness/full_disk";
import { NotificationMonitor } from "./harness/notifications";
import { programPids, exitRecordingBinary } from "./harness/processes";
import {
  openSurah114,
  recitationTestServer,
  startVerseServer,
  SURAH_114_RECORDINGS,
  NOT_A_TEST_BUILD,
} from "./harness/recitation";
import { startXEmbedTray, TrayWatcher, xembedIcons } from "./harness/tray";
import { Session } from "./harness/webdriver";
import {
  prepareReleases,
  installTree090,
  offer,
  packagePath,
  PROGRAM,
  serveUpdates,
  stopInstalled,
  TREE_PARENT,
} from "./update_fixture";

afterEach(async () => {
  await stopInstalled();
  await stopEverything();
  await unmountDisks();
  await restoreDesktopServices();
});

// ---------------------------------------------------------------- services killed

const TITLE = "حان الآن موعد أذان العصر";
const tone = toneForCases("fault-tone.mp3", 520, ["-ac", "2", "-ar", "44100"]);

const adhanStates = async (session: Session) =>
  (await adhanEvents(session))
    .filter(([name]) => name === "adhan-state")
    .map(([, playing]) => playing);

/** Alarm `id` three seconds ahead, pushed until `fired` says it went off. */
async function fireAdhan(
  session: Session,
  id: number,
  fired: () => Promise<boolean>,
): Promise<void> {
  const alarm = { id, event: "asr", title: TITLE, body: String(id), sound: tone() };
  await fireAdhanAlarm(session, alarm, {
    what: `alarm ${id} to fire`,
    aheadMs: 3000,
    timeoutMs: 9000,
    showWindowOnAdhan: false,
    fired,
  });
}

/** The process is the one started, and its page still answers the core. */
async function stillServing(session: Session): Promise<void> {
  expect(programPids()).toEqual([session.pid]);
  expect(await session.invoke("is_adhan_playing")).toEqual({
    ok: true,
    value: false,
  });
}

const noAudio = skipFor("the cases with desktop services killed", NO_AUDIO);

describe.skipIf(noAudio)("desktop services killed under the program", () => {
  test("daemon, audio server and both tray hosts killed (the audio mid-adhan) and brought back: same process, the next adhan notifies and sounds", async () => {
    const trayer = await startXEmbedTray();
    let watcher = await TrayWatcher.start();
    const session = await Session.start(["--hidden"]);
    await watcher.waitForItem(session.pid);
    await recordAdhanEvents(session);

    await fireAdhan(session, 990_101, async () => (await adhanStates(session)).includes(true));
    await waitFor("the adhan on the output", soundPlaying);
    await killAudioServer();
    await waitFor(
      "the adhan ended with its output",
      async () => (await adhanStates(session)).at(-1) === false,
    );
    await killNotificationDaemon();
    await watcher.stop();
    await trayer.stop();
    await stillServing(session);

    // back one by one: the icon embeds in the XEmbed tray while no watcher is there
    await startXEmbedTray();
    await waitFor(
      "the icon in the new XEmbed tray",
      async () => (await xembedIcons()).length === 1,
    );
    watcher = await TrayWatcher.start();
    await watcher.waitForItem(session.pid);
    await startAudioServer();
    await reviveNotifications();

    await fireAdhan(
      session,
      990_102,
      async () => (await adhanStates(session)).filter((playing) => playing).length === 2,
    );
    await waitFor("the second adhan on the output", soundPlaying);
    expect(await notificationsShown()).toEqual([TITLE]);
    expect(programPids()).toEqual([session.pid]);
    expect((await session.invoke("stop_adhan")).ok).toBe(true);
  });

  test("an alarm due while the daemon and the audio server are gone passes quietly; the next one after they return notifies and sounds", async () => {
    const calls = await NotificationMonitor.start();
    const wrapper = exitRecordingBinary();
    const session = await Session.start(["--hidden"], wrapper.binary);
    await recordAdhanEvents(session);
    await killNotificationDaemon(false);
    await killAudioServer();

    // the alarm has fired once the audio thread has tried and failed; its notification finds
    // no daemon to ask what it supports, nor one to show it
    const noOutput = "adhan audio error: no audio output device";
    await fireAdhan(session, 990_111, async () => wrapper.stderr().includes(noOutput));
    expect(await adhanEvents(session)).toEqual([]);
    await stillServing(session);

    await reviveNotifications();
    await startAudioServer();
    await fireAdhan(session, 990_112, async () => (await adhanStates(session)).includes(true));
    await calls.waitFor(TITLE);
    await waitFor("the adhan on the output", soundPlaying);
    // only the second alarm's notification was shown
    expect(await notificationsShown()).toEqual([TITLE]);
    expect((await session.invoke("stop_adhan")).ok).toBe(true);
  });
});

// ---------------------------------------------------------------- a hung daemon

describe("a notification daemon that hangs", () => {
  test("each notification waits for it two seconds at most, side by side; once it answers again, the next one shows", async () => {
    const session = await Session.start([]);
    expect(await session.invoke("plugin:notification|notify", { title: "قبل" })).toEqual({
      ok: true,
      value: null,
    });
    await stopNotificationDaemon();
    // three at once from the page, each timed from its call to its answer
    const waits = await session.executeAsync<number[]>(
      `const done = arguments[arguments.length - 1];
       const timed = (title) => {
         const start = performance.now();
         return window.__noorviaHost.invoke("plugin:notification|notify", { title, body: "" })
           .then(() => performance.now() - start, () => -1);
       };
       Promise.all(["أ", "ب", "ج"].map(timed)).then(done);`,
    );
    expect(waits).toHaveLength(3);
    for (const ms of waits) {
      expect(ms).toBeGreaterThanOrEqual(1900);
      expect(ms).toBeLessThan(4000);
    }
    expect(await session.invoke("plugin:notification|is_permission_granted")).toEqual({
      ok: true,
      value: false,
    });

    resumeNotificationDaemon();
    const title = `بعد ${Date.now()}`;
    await session.invoke("plugin:notification|notify", { title });
    expect(await notificationsShown()).toContain(title);
  });
});

// ---------------------------------------------------------------- a full disk

const refusal = mountRefusal();
const noSmallDisk = refusal && `this machine mounts no file system for them (${refusal})`;
const NO_SPACE = "No space left on device";
const DOWNLOAD_ERROR = "تعذّر التحميل. تأكد من الاتصال بالإنترنت وحاول مرة أخرى.";
const KIB = 1024;

const server = recitationTestServer();
const fullDiskDownloadSkipped = skipFor(
  "the recitation download on a full disk",
  noSmallDisk || (server ? undefined : NOT_A_TEST_BUILD),
);
const updateSkipped = skipFor("the update on a full disk", noSmallDisk);

describe.skipIf(fullDiskDownloadSkipped)("recitation download on a full disk", () => {
  test("fails with the system's message and the bar's error; earlier files whole, nothing half-written left", async () => {
    const FOLDER = "Alafasy_128kbps";
    const recitations = `${env.work}/data/com.zarqelvo.noorvia/recitations`;
    const store = `${recitations}/alafasy`;
    // 192 KiB: the basmala stored earlier (64), two recordings (48 each), then no room
    const disk = await SmallDisk.mount(recitations, 192 * KIB);
    mkdirSync(store);
    const earlier = randomBytes(64 * KIB);
    writeFileSync(`${store}/001001.mp3`, earlier);
    const root = `${env.work}/full-verse-root`;
    mkdirSync(`${root}/data/${FOLDER}`, { recursive: true });
    // as far as the store can tell, recordings: an ID3 tag's opening, then noise
    const served = new Map(
      SURAH_114_RECORDINGS.slice(1).map((n) => [
        `${n}.mp3`,
        Buffer.concat([Buffer.from("ID3"), randomBytes(48 * KIB - 3)]),
      ]),
    );
    for (const [file, bytes] of served) writeFileSync(`${root}/data/${FOLDER}/${file}`, bytes);
    await startVerseServer(root, server!.port, server!.caFile);

    const s = await Session.start([]);
    await openSurah114(s);
    await s.click(".download-button");
    await waitFor(
      "the bar's error",
      async () =>
        (await s.execute<string>(
          "return document.querySelector('.player-status.error')?.textContent ?? ''",
        )) === DOWNLOAD_ERROR,
      15_000,
    );
    const stored = (file: string) => readFileSync(`${store}/${file}`);
    const check = () => {
      expect(stored("001001.mp3").equals(earlier)).toBe(true);
      for (const file of ["114001.mp3", "114002.mp3"])
        expect(stored(file).equals(served.get(file)!), file).toBe(true);
      expect(readdirSync(store).sort()).toEqual(["001001.mp3", "114001.mp3", "114002.mp3"]);
    };
    check();

    // the command itself says why
    const answer = await s.invoke("download_recitation", {
      key: "alafasy:114",
      reciter: "alafasy",
      folder: FOLDER,
      files: SURAH_114_RECORDINGS.map((n) => `${n}.mp3`),
    });
    expect(answer.ok).toBe(false);
    expect(answer.ok ? "" : answer.error).toContain(NO_SPACE);
    check();
    // the failed recording's room is free again
    expect(await disk.free()).toBe((192 - 64 - 2 * 48) * KIB);
  });
});

/** Every file under `dir` with the SHA-256 of its bytes, by path. */
function snapshot(dir: string): Record<string, string> {
  const files: Record<string, string> = {};
  for (const entry of readdirSync(dir, { recursive: true, encoding: "utf8" })) {
    const path = `${dir}/${entry}`;
    if (statSync(path).isFile())
      files[entry] = createHash("sha256").update(readFileSync(path)).digest("hex");
  }
  return files;
}

describe.skipIf(updateSkipped)("update on a full disk", () => {
  beforeAll(prepareReleases, 1_800_000);

  test("full while downloading, then while unpacking: a clear error each time, the running tree whole, nothing left beside it", async () => {
    const disk = await SmallDisk.mount(TREE_PARENT, 1024 * 1024 * KIB);
    await installTree090();
    const tree = `${TREE_PARENT}/noorvia`;
    const before = snapshot(tree);
    const used = 1024 * 1024 * KIB - (await disk.free());
    const packageBytes = statSync(packagePath).size;
    // room for half the package
    await disk.resize(used + Math.floor(packageBytes / 2));
    const free = await disk.free();
    offer("0.9.1");
    await serveUpdates();

    const s = await Session.start([], PROGRAM, PROGRAM);
    const untouched = async () => {
      expect(readdirSync(TREE_PARENT)).toEqual(["noorvia"]);
      expect(snapshot(tree)).toEqual(before);
      expect(await disk.free()).toBe(free);
      expect(programPids(PROGRAM)).toEqual([s.pid]);
    };
    await waitFor(
      "the update prompt",
      () => s.execute<boolean>("return !!document.querySelector('.update-card .primary-button')"),
      20_000,
    );
    await s.click(".update-card .primary-button");
    const shown = await waitFor(
      "the update's error",
      async () =>
        (await s.execute<string | null>(
          "return document.querySelector('.update-error')?.textContent ?? null",
        )) ?? undefined,
      20_000,
    );
    expect(shown).toBe("تعذّر التحديث. تأكد من الاتصال بالإنترنت وحاول مرة أخرى.");
    await untouched();
    const downloading = await s.invoke("plugin:updater|download_and_install");
    expect(downloading).toEqual({
      ok: false,
      error: expect.stringContaining(NO_SPACE),
    });
    await untouched();

    // room for the package, not for what it unpacks to
    await disk.resize(used + packageBytes + Math.floor(used / 2));
    const unpacking = await s.invoke("plugin:updater|download_and_install");
    expect(unpacking).toEqual({
      ok: false,
      error: expect.stringContaining(NO_SPACE),
    });
    expect(unpacking.ok ? "" : unpacking.error).not.toBe(downloading.ok ? "" : downloading.error);
    expect(readdirSync(TREE_PARENT)).toEqual(["noorvia"]);
    expect(snapshot(tree)).toEqual(before);
    expect(programPids(PROGRAM)).toEqual([s.pid]);
  }, 120_000);
});
