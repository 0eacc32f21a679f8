// Start-up, second start, close-to-tray and the tray icon, on the program started directly.
import { afterEach, describe, expect, test } from "vitest";
import { stopEverything } from "./harness/cleanup";
import { generateTone, run, waitFor } from "./harness/commands";
import { NO_AUDIO, skipFor } from "./harness/env";
import { exitRecordingBinary, startApp } from "./harness/processes";
import {
  startXEmbedTray,
  trayActivate,
  trayMenuDirection,
  trayMenuShown,
  trayTitle,
  trayMenuClick,
  TrayWatcher,
  xembedIcons,
} from "./harness/tray";
import { Session } from "./harness/webdriver";
import {
  closeWindow,
  mainWindow,
  minimiseWindow,
  popupMenuShown,
  waitForWindow,
} from "./harness/windows";

afterEach(stopEverything);

/** A hidden window stays hidden: checked over a second after the program is fully up. */
async function expectStaysHidden(pid: number): Promise<void> {
  const end = Date.now() + 1000;
  while (Date.now() < end) {
    expect((await mainWindow(pid))?.mapped ?? false).toBe(false);
    await new Promise((ok) => setTimeout(ok, 100));
  }
}

describe("start-up", () => {
  test.each([[[]], [["-hidden"]], [["--Hidden"]], [["--hidden-not"]]])(
    "with arguments %j the window is shown and focused",
    async (args) => {
      const app = startApp(args);
      const window = await waitForWindow(app.pid, "shown", (w) => w.mapped);
      expect(window.above).toBe(false);
      await waitForWindow(app.pid, "focused", (w) => w.focused);
    },
  );

  test("--hidden keeps the window hidden and puts the icon in the tray", async () => {
    const watcher = await TrayWatcher.start();
    const app = startApp(["--hidden"]);
    await watcher.waitForItem(app.pid);
    await expectStaysHidden(app.pid);
  });

  test("a second start hands over to the first, which shows its window", async () => {
    const watcher = await TrayWatcher.start();
    const first = startApp(["--hidden"]);
    await watcher.waitForItem(first.pid);
    await expectStaysHidden(first.pid);

    const second = startApp(["--hidden"]);
    expect(await second.exited).toEqual({ code: 0, signal: null });
    await waitForWindow(
      first.pid,
      "shown and focused by the second start",
      (w) => w.mapped && w.focused,
    );
    expect(watcher.items()).toHaveLength(1);
  });
});

describe("tray icon", () => {
  test("left click hides a visible (also minimised) window and shows a hidden one", async () => {
    const watcher = await TrayWatcher.start();
    const app = startApp([]);
    const item = await watcher.waitForItem(app.pid);
    const shown = await waitForWindow(app.pid, "shown", (w) => w.mapped);

    await trayActivate(item);
    await waitForWindow(app.pid, "hidden by a click", (w) => !w.mapped);
    await trayActivate(item);
    await waitForWindow(app.pid, "shown again and focused", (w) => w.mapped && w.focused);

    await minimiseWindow(shown.id);
    await waitForWindow(app.pid, "minimised", (w) => w.minimised || !w.mapped);
    await trayActivate(item);
    await waitForWindow(app.pid, "hidden, since minimised counts as visible", (w) => !w.mapped);
    await trayActivate(item);
    await waitForWindow(
      app.pid,
      "restored and focused",
      (w) => w.mapped && !w.minimised && w.focused,
    );
  });

  test("the menu has its entries in order, right to left, without the stop entry while nothing plays; show brings the window back, quit ends with status 0", async () => {
    const watcher = await TrayWatcher.start();
    const app = startApp(["--hidden"]);
    const item = await watcher.waitForItem(app.pid);

    expect(await trayMenuShown(item)).toEqual(["إظهار نورفيا", "إسكات أذان اليوم", "—", "خروج"]);
    expect(await trayMenuDirection(item)).toBe("rtl");
    expect(await trayTitle(item)).toBe("نورفيا");

    await trayMenuClick(item, "إظهار نورفيا");
    await waitForWindow(app.pid, "shown from the menu", (w) => w.mapped && w.focused);

    await trayMenuClick(item, "خروج");
    expect(await app.exited).toEqual({ code: 0, signal: null });
  });

  test("without a watcher the icon embeds in an XEmbed tray, and follows a watcher that comes and goes", async () => {
    await startXEmbedTray();
    const app = startApp([]);
    await waitForWindow(app.pid, "shown", (w) => w.mapped);
    const [icon] = await waitFor("an icon embedded in the tray", async () => {
      const icons = await xembedIcons();
      return icons.length > 0 ? icons : undefined;
    });

    const geometry = (await run("xwininfo", ["-id", icon])).stdout;
    const x = Number(/Absolute upper-left X:\s+(\d+)/.exec(geometry)?.[1]);
    const y = Number(/Absolute upper-left Y:\s+(\d+)/.exec(geometry)?.[1]);
    const click = (button: string) =>
      run("xdotool", ["mousemove", String(x + 4), String(y + 4), "click", button]);

    // a right click opens the menu and leaves the window alone
    await click("3");
    await waitFor("the tray menu", () => popupMenuShown(app.pid));
    await run("xdotool", ["key", "Escape"]);
    await waitFor("the tray menu to close", async () => !(await popupMenuShown(app.pid)));
    expect((await mainWindow(app.pid))?.mapped).toBe(true);

    // a left click hides it
    await click("1");
    await waitForWindow(app.pid, "hidden by a click on the embedded icon", (w) => !w.mapped);

    const watcher = await TrayWatcher.start();
    await watcher.waitForItem(app.pid);
    await waitFor(
      "the embedded icon to leave the XEmbed tray",
      async () => (await xembedIcons()).length === 0,
    );

    // and comes back when the watcher goes away
    await watcher.stop();
    await waitFor(
      "the icon back in the XEmbed tray",
      async () => (await xembedIcons()).length === 1,
    );
  });
});

describe("closing without a tray", () => {
  test("minimises while no tray shows the icon, and hides to the tray once one does", async () => {
    const app = startApp([]);
    const shown = await waitForWindow(app.pid, "shown", (w) => w.mapped);
    await closeWindow(shown.id);
    await waitForWindow(app.pid, "minimised by the close request", (w) => w.minimised);

    const watcher = await TrayWatcher.start();
    await watcher.waitForItem(app.pid);
    const second = startApp([]);
    expect(await second.exited).toEqual({ code: 0, signal: null });
    const back = await waitForWindow(
      app.pid,
      "restored by the second start",
      (w) => w.mapped && !w.minimised,
    );
    await closeWindow(back.id);
    await waitForWindow(app.pid, "hidden to the tray", (w) => !w.mapped && !w.minimised);
  });
});

const noAudio = skipFor("quitting while the alarms work", NO_AUDIO);

describe.skipIf(noAudio)("quitting while the alarms work", () => {
  test("quit from the tray while an adhan plays and more alarms fall due ends with status 0", async () => {
    const tone = await generateTone("quit-tone.mp3", 440);
    const watcher = await TrayWatcher.start();
    const wrapper = exitRecordingBinary();
    const session = await Session.start(["--hidden"], wrapper.binary);
    const item = await watcher.waitForItem(session.pid);
    // a page without the interface, so its own sync leaves the schedule alone
    await session.navigate("app://main/e2e-blank");
    const alarm = (id: number, triggerAt: number) => ({
      id,
      triggerAt,
      kind: "adhan",
      event: "maghrib",
      title: "حان الآن موعد أذان المغرب",
      body: "",
      sound: tone,
      url: null,
    });
    await session.invoke("set_preferences", {
      prefs: { volume: 0.2, showWindowOnAdhan: true },
    });
    const now = Date.now();
    // one that plays, then a burst falling due around the moment of quitting
    const alarms = [alarm(1, now + 500)];
    for (let i = 0; i < 40; i++) alarms.push(alarm(100 + i, now + 500 + i * 150));
    expect((await session.invoke("set_schedule", { alarms })).ok).toBe(true);
    await waitFor(
      "the adhan to play",
      async () =>
        (await session.invoke("is_adhan_playing")).ok &&
        ((await session.invoke("is_adhan_playing")) as { value: unknown }).value === true,
      10_000,
      200,
    );
    await trayMenuClick(item, "خروج");
    expect(await wrapper.status()).toBe("0");
  });
});
