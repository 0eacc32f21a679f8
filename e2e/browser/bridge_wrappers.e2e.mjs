#!/usr/bin/env node
// Outside the native host: the built interface loads in Chromium without page errors, and
// every export of the bridge module resolves (null, a no-op unsubscribe, the browser's own
// confirmation box) without touching anything.
// Usage, from the repository root: node e2e/browser/bridge_wrappers.e2e.mjs  (exit status 0 = pass)
import assert from "node:assert/strict";
import { join } from "node:path";
import { createServer } from "vite";
import { openBuiltUi, root } from "../screenshots/built_ui.mjs";

const { base, browser, close } = await openBuiltUi();
const dev = await createServer({
  root: join(root, "ui"),
  logLevel: "warn",
  server: { host: "127.0.0.1", port: 0, strictPort: false, hmr: false },
});
try {
  const page = await browser.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));

  // the built interface, as served to an ordinary browser
  await page.goto(base);
  await page.waitForFunction(() => document.getElementById("root")?.childElementCount > 0);
  assert.equal(await page.title(), "نورفيا");
  assert.equal(await page.evaluate(() => "__noorviaHost" in window), false);
  assert.equal(await page.evaluate(() => document.documentElement.dir), "rtl");
  assert.deepEqual(errors, [], "the built interface loads without page errors");

  // the bridge module itself, from the development server
  await dev.listen();
  const devBase = dev.resolvedUrls.local[0];
  await page.goto(devBase);
  let confirmAnswer = true;
  const confirmations = [];
  page.on("dialog", async (dialog) => {
    confirmations.push([dialog.type(), dialog.message()]);
    await (confirmAnswer ? dialog.accept() : dialog.dismiss());
  });

  const call = (name, ...args) =>
    page.evaluate(
      async ([name, args]) => {
        const module = await import("/app/services/bridge.ts");
        const bridge = module.createBridge(window.__noorviaHost);
        const value = await (name in bridge ? bridge : module)[name](...args);
        return typeof value === "function"
          ? `function:${String(value())}`
          : value === undefined
            ? "undefined"
            : value;
      },
      [name, args],
    );

  const expected = [
    ["invoke", ["set_schedule", { alarms: [] }], null],
    ["listen", ["adhan", () => {}], "function:undefined"],
    ["setSchedule", [[]], null],
    ["setPreferences", [0.5, false], "undefined"],
    ["playAdhan", [null], "undefined"],
    ["stopAdhan", [], "undefined"],
    ["isAdhanPlaying", [], false],
    ["setTrayTooltip", ["نورفيا"], "undefined"],
    ["releaseAlwaysOnTop", [], "undefined"],
    ["applyAutostart", [true], "undefined"],
    ["applyAutostart", [false], "undefined"],
    ["autostartRegistered", [], "undefined"],
    ["requestNotificationPermission", [], "undefined"],
    ["showNotification", ["عنوان", "نص"], "undefined"],
    ["pickAudioFile", [], null],
    ["relaunch", [], "undefined"],
    ["appVersion", [], null],
    ["checkForUpdate", [], null],
    ["downloadAndInstallUpdate", [], "undefined"],
    ["recitationPaths", ["husary", ["001001.mp3", "001002.mp3"]], [null, null]],
    ["downloadRecitation", ["husary:1", "husary", "Husary_128kbps", ["001001.mp3"]], false],
    ["cancelRecitationDownload", ["husary:1"], "undefined"],
    ["deleteRecitationFiles", ["husary", ["001001.mp3"]], "undefined"],
    ["trayPlacePhrase", ["Mozilla/5.0 (X11; Linux x86_64)"], "بجانب الساعة"],
    ["trayPlacePhrase", ["Mozilla/5.0 (Macintosh; Intel Mac OS X)"], "في شريط القوائم"],
    // the browser's own printing and downloads stand in for the host's
    ["printPage", ["جدول المواقيت"], true],
    ["savePagePdf", ["مواقيت.pdf"], null],
    [
      "saveTextFile",
      [
        {
          name: "مواقيت.ics",
          content: "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n",
          mimeType: "text/calendar",
          filter: { name: "تقويم", extensions: ["ics"] },
        },
        "حفظ التقويم",
      ],
      "مواقيت.ics",
    ],
    ["localFileUrl", ["/home/u/a b/001001.mp3"], "appfile://localhost/home/u/a%20b/001001.mp3"],
  ];
  for (const [name, args, result] of expected) {
    // functions cannot cross into the page; a listener is made there
    const value =
      name === "listen"
        ? await page.evaluate(async () => {
            const module = await import("/app/services/bridge.ts");
            const bridge = module.createBridge(window.__noorviaHost);
            const unlisten = await bridge.listen("adhan", () => {});
            return `function:${String(unlisten())}`;
          })
        : await call(name, ...args);
    assert.deepEqual(value, result, `${name}(${JSON.stringify(args)})`);
  }

  // askConfirm falls back to the browser's confirmation box and returns its answer
  assert.equal(await call("askConfirm", "حذف التلاوة؟"), true);
  confirmAnswer = false;
  assert.equal(await call("askConfirm", "حذف التلاوة؟"), false);
  assert.deepEqual(confirmations, [
    ["confirm", "حذف التلاوة؟"],
    ["confirm", "حذف التلاوة؟"],
  ]);

  // a wrapper added to the module without a case here fails the run
  const exported = await page.evaluate(async () => {
    const module = await import("/app/services/bridge.ts");
    const functions = (record) =>
      Object.entries(record)
        .filter(([, v]) => typeof v === "function")
        .map(([k]) => k);
    const moduleFunctions = functions(module).filter((k) => k !== "createBridge");
    return [...moduleFunctions, ...functions(module.createBridge(undefined))].sort();
  });
  const covered = [...new Set([...expected.map(([name]) => name), "askConfirm"])].sort();
  assert.deepEqual(exported, covered, "every function of the bridge module is exercised");
  assert.deepEqual(errors, [], "no page errors");
  console.log("bridge wrappers in the browser: ok");
} finally {
  await dev.close();
  await close();
}
