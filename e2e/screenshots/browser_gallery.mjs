#!/usr/bin/env node
// The gallery in headless Chromium: every scene of gallery.mjs at the window's default size and
// at a maximised one, into <out>/browser/{default,maximised}/NN-name.png.
// Usage, from the repository root: node e2e/screenshots/browser_gallery.mjs <out>
import { execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { openBuiltUi, root } from "./built_ui.mjs";
import { QURAN_KEY, runGallery, SETTINGS_KEY, UPDATE_NOTES } from "./gallery.mjs";

export const SIZES = {
  default: { width: 460, height: 780 },
  // the desktop's screen, less the window's title bar
  maximised: { width: 1280, height: 770 },
};

const out = resolve(process.argv[2] ?? join(root, "build/screenshots"));

// A stand-in for the native host, for the scenes a browser cannot reach by itself: it answers
// every command with nothing, or with the update given, and lets the script emit the core's
// events.
function standInHost(update) {
  const listeners = {};
  window.__noorviaHost = {
    invoke: (cmd) => Promise.resolve(cmd === "plugin:updater|check" ? update : null),
    listen: (event, handler) => {
      (listeners[event] ??= []).push(handler);
      return Promise.resolve(() => {});
    },
  };
  window.__emit = (event, payload) => (listeners[event] ?? []).forEach((h) => h(payload));
}

const UPDATE = {
  version: "0.9.1",
  currentVersion: "0.9.0",
  date: null,
  body: UPDATE_NOTES,
  rawJson: {},
};

const scratch = mkdtempSync(join(tmpdir(), "noorvia-gallery-"));
execFileSync(join(root, "tools/test-audio"), ["tone", join(scratch, "verse.mp3"), "3"]);
const recording = readFileSync(join(scratch, "verse.mp3"));
rmSync(scratch, { recursive: true });

function browserDriver(browser, base, size, folder) {
  let context;
  let page;
  return {
    has: () => true,
    why: () => "",
    async restart(settings, needs) {
      await context?.close();
      context = await browser.newContext({ viewport: SIZES[size], locale: "ar" });
      page = await context.newPage();
      page.on("pageerror", (error) => console.error(`page error: ${error.message}`));
      await page.addInitScript(
        ([key, quranKey, stored]) => {
          if (sessionStorage.getItem("gallery-started")) return;
          sessionStorage.setItem("gallery-started", "1");
          localStorage.setItem(key, JSON.stringify(stored));
          localStorage.removeItem(quranKey);
        },
        [SETTINGS_KEY, QURAN_KEY, settings],
      );
      if (needs === "adhan" || needs === "update")
        await page.addInitScript(standInHost, needs === "update" ? UPDATE : null);
      if (needs === "recitation")
        await page.route(/\/\d{6}\.mp3$/, (route) =>
          route.fulfill({ contentType: "audio/mpeg", body: recording }),
        );
      if (needs === "offline")
        await page.route(/\/\d{6}\.mp3$/, (route) => route.abort("internetdisconnected"));
      await page.goto(base);
      await page.locator(".tab-bar").waitFor();
      if (needs === "adhan") {
        const now = Date.now();
        await page.evaluate(
          (alarm) => {
            window.__emit("adhan", alarm);
            window.__emit("adhan-state", true);
          },
          {
            id: 1,
            triggerAt: now,
            kind: "adhan",
            event: "maghrib",
            title: "حان الآن موعد أذان المغرب",
            body: "مكة المكرمة",
            sound: "bundled:nabawi",
            url: null,
          },
        );
      }
    },
    async until(script, arg, what) {
      await page
        .waitForFunction(([body, argument]) => new Function(body)(argument), [script, arg], {
          timeout: 25_000,
          polling: 100,
        })
        .catch((error) => {
          throw new Error(`${what}: not on screen (${error.message.split("\n")[0]})`);
        });
    },
    async shot(name) {
      await page.screenshot({ path: join(folder, `${name}.png`) });
    },
    async end() {
      await context?.close();
    },
  };
}

const { base, browser, close } = await openBuiltUi();
const failures = [];
try {
  const sizes = (process.env.GALLERY_SIZES ?? "default,maximised").split(",");
  for (const size of Object.keys(SIZES).filter((size) => sizes.includes(size))) {
    const folder = join(out, "browser", size);
    rmSync(folder, { recursive: true, force: true });
    mkdirSync(folder, { recursive: true });
    const driver = browserDriver(browser, base, size, folder);
    const failed = await runGallery(driver, (line) => console.log(`browser ${size}: ${line}`));
    await driver.end();
    failures.push(...failed.map((name) => `browser/${size}/${name}`));
    console.log(`browser ${size}: ${folder}`);
  }
} finally {
  await close();
}
if (failures.length > 0) {
  console.error(`scenes not photographed: ${failures.join(", ")}`);
  process.exit(1);
}
