#!/usr/bin/env node
// Opening the morning collection (17 cards), from the click on its row to the first frame
// painted with its cards, and counting one tap, from the click on a card to the frame painted
// with its new count; in headless Debian Chromium on the built interface.
// Usage, from the repository root: node bench/adhkar.bench.mjs [runs]
import { openBuiltUi } from "../e2e/screenshots/built_ui.mjs";
import { warmSummary } from "./frame_times.mjs";

const runs = Number(process.argv[2] ?? 21);
const { base, browser, close } = await openBuiltUi();

/** Runs `act` in the page and resolves with the time to the second frame after `ready` holds. */
const timed = (page, act, ready) =>
  page.evaluate(
    ([actText, readyText]) =>
      new Promise((done) => {
        const act = new Function(actText);
        const ready = new Function(readyText);
        const start = performance.now();
        act();
        const painted = () =>
          requestAnimationFrame(() =>
            requestAnimationFrame(() => (ready() ? done(performance.now() - start) : painted())),
          );
        painted();
      }),
    [act, ready],
  );

try {
  const page = await browser.newPage({ viewport: { width: 460, height: 780 } });
  await page.goto(base);
  await page.getByRole("tab", { name: "الأذكار" }).click();
  const opens = [];
  const taps = [];
  for (let run = 0; run < runs; run++) {
    await page.locator(".adhkar-row").nth(1).waitFor();
    opens.push(
      await timed(
        page,
        "document.querySelectorAll('.adhkar-row')[1].click()",
        "return document.querySelectorAll('.zikr-card').length === 17",
      ),
    );
    // the faces are fetched on the first open; later runs time the screen alone
    await page.evaluate(() => document.fonts.ready);
    taps.push(
      await timed(
        page,
        "document.querySelectorAll('.zikr-card')[14].click()",
        // card 15 counts 100: one tap leaves 99
        "return document.querySelectorAll('.zikr-counter')[14].textContent === '٩٩'",
      ),
    );
    await page.getByRole("button", { name: "البدء من جديد" }).click();
    await page.getByRole("button", { name: "رجوع" }).click();
  }
  console.log(`morning collection (17 cards) to its first painted frame: ${warmSummary(opens)}`);
  console.log(`one tap to the painted count: ${warmSummary(taps)}`);
} finally {
  await close();
}
