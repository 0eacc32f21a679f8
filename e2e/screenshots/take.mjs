#!/usr/bin/env node
// Renders the built interface in headless Chromium at the window's size, with a fixed clock,
// and writes one PNG per screen to e2e/out/screenshots/ (or the folder given as argument).
// Usage, from the repository root: node e2e/screenshots/take.mjs [out-dir]
import { mkdirSync } from "node:fs";
import { join, resolve } from "node:path";
import { MAKKAH, openBuiltUi, root } from "./built_ui.mjs";

const outDir = resolve(process.argv[2] ?? join(root, "e2e/out/screenshots"));
const WIDTH = 460;
const HEIGHT = 780;

// 1 Ramadan 1446 in Makkah: Fajr 05:25, sunrise 06:41, Dhuhr 12:33, Asr 15:55, Maghrib 18:25, Isha 20:25
const riyadh = (time) => new Date(`2025-03-01T${time}+03:00`).getTime();

const SHOTS = [
  { name: "home-no-city", at: riyadh("21:00:00"), settings: {} },
  { name: "home-fajr", at: riyadh("05:40:00"), settings: { location: MAKKAH } },
  {
    name: "home-dhuhr",
    at: riyadh("09:10:00"),
    settings: { location: MAKKAH },
  },
  { name: "home-asr", at: riyadh("16:30:00"), settings: { location: MAKKAH } },
  {
    name: "home-maghrib",
    at: riyadh("18:40:00"),
    settings: { location: MAKKAH },
  },
  { name: "home-isha", at: riyadh("23:10:00"), settings: { location: MAKKAH } },
  {
    name: "home-latin-24h",
    at: riyadh("13:05:00"),
    settings: { location: MAKKAH, numerals: "latn", clock: "24h" },
  },
  {
    name: "settings",
    at: riyadh("13:05:00"),
    settings: { location: MAKKAH },
    open: "settings",
    fullPage: true,
  },
  {
    name: "credits",
    at: riyadh("13:05:00"),
    settings: { location: MAKKAH },
    open: "credits",
    fullPage: true,
  },
  {
    name: "adhan-overlay",
    at: riyadh("18:25:05"),
    settings: { location: MAKKAH },
    host: true,
    emit: [
      [
        "adhan",
        {
          id: 322459,
          triggerAt: riyadh("18:25:00"),
          kind: "adhan",
          event: "maghrib",
          title: "حان الآن موعد أذان المغرب",
          body: "مكة المكرمة — ٦:٢٥ م",
          sound: "bundled:nabawi",
          url: null,
        },
      ],
      ["adhan-state", true],
    ],
  },
];

// A stand-in for the native host that answers every command with null and lets the script emit events.
function fakeHost() {
  const listeners = {};
  window.__noorviaHost = {
    invoke: () => Promise.resolve(null),
    listen: (event, handler) => {
      (listeners[event] ??= []).push(handler);
      return Promise.resolve(() => {});
    },
  };
  window.__emit = (event, payload) => (listeners[event] ?? []).forEach((h) => h(payload));
}

async function shoot(browser, base, shot) {
  const context = await browser.newContext({
    viewport: { width: WIDTH, height: HEIGHT },
    locale: "ar",
  });
  const page = await context.newPage();
  page.on("pageerror", (error) => console.error(`${shot.name}: page error: ${error.message}`));
  await page.clock.setFixedTime(shot.at);
  await page.addInitScript((settings) => {
    localStorage.setItem("noorvia-desktop-settings", JSON.stringify(settings));
  }, shot.settings);
  if (shot.host) await page.addInitScript(fakeHost);
  await page.goto(base);
  await page.waitForSelector(".home");
  await page.evaluate(() => document.fonts.ready);
  if (shot.open) await page.getByRole("button", { name: "الإعدادات" }).click();
  if (shot.open === "credits") await page.getByRole("button", { name: "الحقوق والمصادر" }).click();
  for (const [event, payload] of shot.emit ?? [])
    await page.evaluate(([e, p]) => window.__emit(e, p), [event, payload]);
  if (shot.emit) await page.waitForSelector('[role="alertdialog"]');
  if (shot.fullPage) {
    // the page scrolls inside its panel, so grow the window to the page's height
    const height = await page.evaluate(
      () => document.querySelector(".stack-page:not([hidden])").scrollHeight + 70,
    );
    await page.setViewportSize({ width: WIDTH, height });
  }
  await page.waitForTimeout(700); // let the background fade settle
  const families = await page.evaluate(() =>
    [...document.fonts].filter((f) => f.status === "loaded").map((f) => `${f.family} ${f.weight}`),
  );
  await page.screenshot({ path: join(outDir, `${shot.name}.png`) });
  await context.close();
  return families;
}

const { base, browser, close } = await openBuiltUi({
  VITE_DEDICATION_NAME: process.env.VITE_DEDICATION_NAME || "عبد الله",
});
mkdirSync(outDir, { recursive: true });
try {
  for (const shot of SHOTS) {
    const fonts = await shoot(browser, base, shot);
    console.log(`${shot.name}.png  fonts: ${[...new Set(fonts)].join(", ")}`);
  }
} finally {
  await close();
}
