// The gallery in the real program under Xvfb, driven through WebKitWebDriver with the desktop
// cases' harness: every scene of gallery.mjs at the window's own default size and maximised,
// into $NOORVIA_GALLERY/desktop/{default,maximised}/NN-name.png. Run by e2e/screenshots/run.
// The update prompt is a real offer: the update case's two signed releases, built once per run
// (a few minutes), the older one installed and offered the newer by the loopback server.
import { mkdirSync, rmSync } from "node:fs";
import { afterAll, expect, test } from "vitest";
import { stopEverything } from "../desktop/harness/cleanup";
import { generateTone, run, runOk, waitFor } from "../desktop/harness/commands";
import { programPids, type Started } from "../desktop/harness/processes";
import { recitationTestServer, startVerseServer } from "../desktop/harness/recitation";
import { recordAdhanEvents } from "../desktop/harness/adhan_events";
import { Session, startShown } from "../desktop/harness/webdriver";
import { waitForWindow, type WindowState } from "../desktop/harness/windows";
import {
  installTree090,
  offer,
  prepareReleases,
  PROGRAM,
  serveUpdates,
  stopInstalled,
} from "../desktop/update_fixture";
import { QURAN_KEY, runGallery, SETTINGS_KEY, UPDATE_NOTES } from "./gallery.mjs";

const OUT = process.env.NOORVIA_GALLERY ?? `${process.cwd()}/../build/screenshots`;
const server = recitationTestServer();
const VERSE_FOLDER = "Alafasy_128kbps"; // the default reciter

afterAll(stopEverything);

// Asks the window manager to maximise window `id`, as its title bar's button does.
const MAXIMISE = `
import sys, gi
gi.require_version("Gdk", "3.0")
gi.require_version("GdkX11", "3.0")
from gi.repository import Gdk, GdkX11
display = GdkX11.X11Display.get_default() or Gdk.Display.open(None)
window = GdkX11.X11Window.foreign_new_for_display(display, int(sys.argv[1]))
window.maximize()
display.flush()
`;

async function windowSize(id: string): Promise<{ width: number; height: number }> {
  const info = await runOk("xwininfo", ["-id", id]);
  return {
    width: Number(/Width: (\d+)/.exec(info)?.[1]),
    height: Number(/Height: (\d+)/.exec(info)?.[1]),
  };
}

/** The verse recordings the recitation scene asks for, served as the real server does. */
async function verseServer(): Promise<Started> {
  const root = `${process.env.E2E_WORK}/gallery-verses`;
  mkdirSync(`${root}/data/${VERSE_FOLDER}`, { recursive: true });
  for (const ayah of [255, 256, 257])
    await generateTone(`gallery-verses/data/${VERSE_FOLDER}/002${ayah}.mp3`, 300 + ayah, [], 4);
  return startVerseServer(root, server!.port, server!.caFile);
}

/** The installed older release, shown, with the newer one and its notes on offer. */
async function startOffered(): Promise<{
  session: Session;
  window: WindowState;
  updates: Started;
}> {
  await prepareReleases();
  await installTree090();
  offer("0.9.1", {}, UPDATE_NOTES);
  const updates = await serveUpdates();
  const session = await Session.start([], PROGRAM, PROGRAM);
  const window = await waitForWindow(session.pid, "shown", (w) => w.mapped);
  return { session, window, updates };
}

function desktopDriver(size: "default" | "maximised", folder: string) {
  let session: Session | undefined;
  let window: WindowState | undefined;
  let verses: Started | undefined;
  let updates: Started | undefined;
  let tone: string | undefined;
  const reasons: Record<string, string | undefined> = {
    recitation: server
      ? undefined
      : "not a test build: the program downloads verses from the real server",
  };
  return {
    has: (need: string) => reasons[need] === undefined,
    why: (need: string) => reasons[need] ?? "",
    async restart(settings: unknown, needs?: string) {
      await session?.end();
      if (needs !== "recitation" && needs !== undefined) {
        await verses?.stop();
        verses = undefined;
      }
      await updates?.stop();
      updates = undefined;
      // the driver's session has ended: the program it started goes too
      for (const pid of programPids()) process.kill(pid, "SIGKILL");
      await waitFor("the last program to be gone", () => programPids().length === 0);
      await stopInstalled();
      // the web view takes the server's certificate when its window is made
      if (needs === "recitation" && !verses) verses = await verseServer();
      if (needs === "update") ({ session, window, updates } = await startOffered());
      else ({ session, window } = await startShown([]));
      const s = session;
      await s.execute(
        "localStorage.setItem(arguments[0], JSON.stringify(arguments[1])); localStorage.removeItem(arguments[2])",
        [SETTINGS_KEY, settings as never, QURAN_KEY],
      );
      await s.navigate(await s.execute<string>("return location.href"));
      if (size === "maximised") {
        const screen = /dimensions:\s+(\d+)x(\d+)/.exec(await runOk("xdpyinfo", []))!;
        await run("/usr/bin/python3", ["-c", MAXIMISE, window.id]);
        await waitFor("the maximised window", async () => {
          const { width } = await windowSize(window!.id);
          return width === Number(screen[1]);
        });
      }
      if (needs === "adhan") {
        tone ??= await generateTone("gallery-adhan.mp3", 440, [], 20);
        await recordAdhanEvents(s);
        await s.invoke("set_preferences", { prefs: { volume: 0.3, showWindowOnAdhan: true } });
        await waitFor(
          "the adhan to fire",
          async () => {
            await s.invoke("set_schedule", {
              alarms: [
                {
                  id: 7,
                  triggerAt: Date.now() + 1500,
                  kind: "adhan",
                  event: "maghrib",
                  title: "حان الآن موعد أذان المغرب",
                  body: "مكة المكرمة",
                  sound: tone!,
                  url: null,
                },
              ],
            });
            return s.execute<boolean>("return document.querySelector('.adhan-overlay') !== null");
          },
          12_000,
          2000,
        );
      }
    },
    async until(script: string, arg: unknown, what: string) {
      const s = session!;
      await waitFor(what, () => s.execute<boolean>(script, [arg as never]), 25_000, 100);
    },
    async shot(name: string) {
      // the notification daemon's bubbles (the adhan's) lie over the window's corner
      await run("dunstctl", ["close-all"]);
      await runOk("import", ["-window", window!.id, `${folder}/${name}.png`]);
    },
    /** Ends the program and the servers, whose ports the next size's run takes again. */
    async end() {
      await session?.end();
      await Promise.all([verses?.stop(), updates?.stop()]);
      await stopInstalled();
    },
  };
}

// GALLERY_SIZES=default (or maximised) takes one size only
const sizes = (["default", "maximised"] as const).filter((size) =>
  (process.env.GALLERY_SIZES ?? "default,maximised").split(",").includes(size),
);
for (const size of sizes) {
  test(`the gallery in the program, ${size}`, { timeout: 900_000 }, async () => {
    const folder = `${OUT}/desktop/${size}`;
    rmSync(folder, { recursive: true, force: true });
    mkdirSync(folder, { recursive: true });
    const driver = desktopDriver(size, folder);
    const failed = await runGallery(driver, (line: string) =>
      console.log(`desktop ${size}: ${line}`),
    ).finally(() => driver.end());
    console.log(`desktop ${size}: ${folder}`);
    expect(failed).toEqual([]);
  });
}
