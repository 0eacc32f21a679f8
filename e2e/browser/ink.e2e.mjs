#!/usr/bin/env node
// Chromium's drawing of the interface's Arabic text against HarfBuzz's own renderer: the same
// fixtures as the desktop case (verses, the first morning adhkar card, the player bar, a
// home-screen line), each word within 1 % of hb-view's ink per line. Writes the figures and the
// screenshots to a temporary folder it names.
// Usage, from the repository root: node e2e/browser/ink.e2e.mjs  (exit status 0 = pass)
import assert from "node:assert/strict";
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import {
  INK_SETTINGS,
  INK_TEXTS,
  inkFonts,
  inkSummary,
  linesOverTolerance,
  measureFixtures,
} from "../ink/fixtures.mjs";
import { MAKKAH, openBuiltUi } from "../screenshots/built_ui.mjs";

const shots = mkdtempSync(join(tmpdir(), "ink-browser-"));

const { base, browser, close } = await openBuiltUi();
try {
  const page = await browser.newPage({ viewport: { width: 460, height: 780 } });
  await page.addInitScript(
    (settings) => localStorage.setItem("noorvia-desktop-settings", JSON.stringify(settings)),
    { location: MAKKAH, ...INK_SETTINGS },
  );
  await page.goto(base);
  let count = 0;
  const figures = await measureFixtures(
    {
      run: (script, args) =>
        page.evaluate(([body, values]) => new Function(body)(...values), [script, args]),
      settle: () =>
        page.evaluate(
          () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))),
        ),
      screenshot: async () => {
        const file = join(shots, `ink-${count++}.png`);
        await page.screenshot({ path: file });
        return file;
      },
    },
    inkFonts(),
  );
  writeFileSync(join(shots, "ink.json"), JSON.stringify(figures));
  console.log(`figures: ${join(shots, "ink.json")}`);
  console.log(inkSummary(figures).join("\n"));
  assert.deepEqual(
    linesOverTolerance(figures, INK_TEXTS),
    Object.fromEntries(INK_TEXTS.map((name) => [name, []])),
  );
  console.log("ink against hb-view in the browser: ok");
} finally {
  await close();
}
