// The window's first size on a small screen: on a 1024×768 display the program asks for a
// window the screen holds whole. The display has no window manager, which would shrink an
// oversized window itself: what is seen is the size the program chose.
import { spawn, type ChildProcess } from "node:child_process";
import { afterEach, expect, test } from "vitest";
import { stopEverything } from "./harness/cleanup";
import { runOk, waitFor } from "./harness/commands";
import { startApp } from "./harness/processes";
import { mainWindow } from "./harness/windows";

const children: ChildProcess[] = [];
const mainDisplay = process.env.DISPLAY;

afterEach(async () => {
  await stopEverything();
  process.env.DISPLAY = mainDisplay;
  for (const child of children.splice(0)) child.kill();
});

/** A display of its own at `size`, which the helpers and the program started next use. */
async function smallScreen(size: string): Promise<void> {
  const xvfb = spawn(
    "Xvfb",
    ["-displayfd", "3", "-screen", "0", `${size}x24`, "-nolisten", "tcp"],
    {
      stdio: ["ignore", "ignore", "ignore", "pipe"],
    },
  );
  children.push(xvfb);
  let written = "";
  xvfb.stdio[3]!.on("data", (d: Buffer) => (written += d.toString()));
  const display = await waitFor("the small screen's display", () => /^\d+\n/.exec(written)?.[0]);
  process.env.DISPLAY = `:${display.trim()}`;
}

test("on a 1024×768 screen the window opens whole, shorter than its usual 780 pixels", async () => {
  await smallScreen("1024x768");
  const app = startApp([]);
  const window = await waitFor("the window on the small screen", async () => {
    const w = await mainWindow(app.pid);
    return w?.mapped ? w : undefined;
  });
  const info = await runOk("xwininfo", ["-id", window.id]);
  const read = (label: string) => Number(new RegExp(`${label}:\\s+(-?\\d+)`).exec(info)![1]);
  const box = {
    left: read("Absolute upper-left X"),
    top: read("Absolute upper-left Y"),
    width: read("Width"),
    height: read("Height"),
  };
  console.log(`window on a 1024×768 screen: ${JSON.stringify(box)}`);
  expect(box.height).toBeLessThan(780);
  expect(box.top).toBeGreaterThanOrEqual(0);
  expect(box.left).toBeGreaterThanOrEqual(0);
  expect(box.top + box.height).toBeLessThanOrEqual(768);
  expect(box.left + box.width).toBeLessThanOrEqual(1024);
});
