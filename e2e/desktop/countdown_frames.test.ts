// The window brought back from the tray after a few seconds hidden never shows the countdown as it
// was when it was hidden: the screen itself is captured as fast as the X server allows, with the
// window manager running (its redraws of the window come before the page's new frame as often as
// after it).
import { afterEach, expect, test } from "vitest";
import { fileURLToPath } from "node:url";
import { stopEverything } from "./harness/cleanup";
import { run, waitFor } from "./harness/commands";
import { TrayWatcher } from "./harness/tray";
import { Session } from "./harness/webdriver";
import { CAIRO, forgetStoredSettings } from "./stored_city";
import { SETTINGS_KEY } from "../../ui/app/models/settings";

const WATCH = fileURLToPath(new URL("./countdown_frames.py", import.meta.url));

let started: Session | undefined;
afterEach(async () => {
  await forgetStoredSettings(started);
  started = undefined;
  await stopEverything();
});

test("a tray click after 3 s hidden shows the current countdown and never the stale one", async () => {
  const watcher = await TrayWatcher.start();
  const session = await Session.start([]);
  started = session;
  await watcher.waitForItem(session.pid);
  await session.execute("localStorage.setItem(arguments[0], arguments[1])", [
    SETTINGS_KEY,
    JSON.stringify({ location: CAIRO }),
  ]);
  await session.navigate(await session.execute<string>("return location.href"));
  await waitFor("the countdown", () =>
    session.execute<boolean>("return !!document.querySelector('.countdown-value')"),
  );
  for (let round = 0; round < 3; round++) {
    const watched = await run("/usr/bin/python3", [WATCH, String(session.pid)], 20_000);
    expect(watched.code, watched.stderr).toBe(0);
    const seen = JSON.parse(watched.stdout) as {
      stale: number;
      current_ms: number | null;
      captures: number;
      turned: boolean;
      timeline: string[];
    };
    console.info(JSON.stringify(seen));
    // the watch could have told a stale frame apart, and looked often enough to catch one
    expect(seen.turned).toBe(true);
    expect(seen.captures).toBeGreaterThan(100);
    expect(seen.stale, seen.timeline.join(", ")).toBe(0);
    expect(seen.current_ms, seen.timeline.join(", ")).not.toBeNull();
  }
}, 60_000);
