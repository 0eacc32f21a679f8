#!/usr/bin/env node
// The adhkar tab in an ordinary browser: the sleep collection completed card by card, with a
// visit to another tab on the way; the text size survives a reload, the counts do not.
// Writes e2e/out/adhkar-*.png for a look at the Naskh text.
// Usage, from the repository root: node e2e/browser/adhkar.e2e.mjs  (exit status 0 = pass)
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { openBuiltUi, openPage, root } from "../screenshots/built_ui.mjs";

const out = join(root, "e2e/out");
mkdirSync(out, { recursive: true });
const SLEEP_COUNTS = [1, 3, 3, 3, 1, 33, 33, 34];

const { base, browser, close } = await openBuiltUi();
try {
  const { page, errors } = await openPage(browser);
  await page.goto(base);
  await page.getByRole("tab", { name: "الأذكار" }).click();
  // the tab's code is fetched at its first opening
  await page.locator(".adhkar-row").first().waitFor();
  assert.equal(await page.locator(".adhkar-row").count(), 4);
  await page.getByRole("button", { name: /^أذكار النوم/ }).click();
  await page.getByRole("button", { name: "تكبير الخط" }).click();

  const cards = page.locator(".zikr-card");
  const counter = (index) => cards.nth(index).locator(".zikr-counter");
  const firstTextSize = () =>
    cards
      .first()
      .locator(".zikr-text")
      .evaluate((el) => getComputedStyle(el).fontSize);
  assert.equal(await cards.count(), SLEEP_COUNTS.length);
  // the Naskh face is fetched once a card needs it
  await page.waitForFunction(() => document.fonts.check("26px Naskh", "ب"));
  // ... and the Quran face for the pause marks Naskh lacks, or they show as empty boxes
  await page.waitForFunction(() => document.fonts.check("26px KFGQPCHafs", "\u06DA"));
  assert.equal(await firstTextSize(), "26px");
  await page.screenshot({ path: join(out, "adhkar-sleep.png") });
  // a recited surah is drawn in the Quran face, which turns each verse's number into its end sign
  const surah = cards.nth(1).locator(".zikr-text");
  assert.match(await surah.evaluate((el) => getComputedStyle(el).fontFamily), /^KFGQPCHafs/);
  await surah.scrollIntoViewIfNeeded();
  await surah.screenshot({ path: join(out, "adhkar-surah.png") });

  for (const [index, count] of SLEEP_COUNTS.entries()) {
    for (let tap = 0; tap < count; tap++) {
      assert.equal(await page.locator(".adhkar-closing").count(), 0);
      await cards.nth(index).click();
    }
    assert.equal(await counter(index).locator("svg").count(), 1, `card ${index} shows its check`);
    // a finished card takes no more choices (forced: it is marked unavailable)
    await cards.nth(index).click({ force: true });
    assert.equal(await counter(index).locator("svg").count(), 1);
    if (index === 4) {
      // another tab and back: the same collection, the same counts
      await page.getByRole("tab", { name: "المواقيت" }).click();
      await page.getByRole("tab", { name: "الأذكار" }).click();
      assert.equal(await page.locator(".adhkar-category h1").innerText(), "أذكار النوم");
      assert.equal(await page.locator(".adhkar-progress").innerText(), "٥ / ٨");
    }
  }

  await page.locator(".adhkar-closing").waitFor();
  assert.equal(await page.locator(".adhkar-closing").innerText(), "تقبّل الله منك ✓");
  assert.equal(await page.locator(".adhkar-progress").innerText(), "٨ / ٨");
  // the bar is animated: wait for its fill to reach the whole track
  await page.waitForFunction(() => {
    const track = document.querySelector(".adhkar-track").getBoundingClientRect();
    const bar = document.querySelector(".adhkar-fill").getBoundingClientRect();
    return Math.abs(bar.width - track.width) < 0.5;
  });
  assert.equal(await cards.first().evaluate((card) => getComputedStyle(card).opacity), "0.5");
  // nothing on the page reaches past its card sideways
  const clipped = await page.evaluate(() =>
    [...document.querySelectorAll(".zikr-card, .zikr-card *")]
      .filter((el) => el.scrollWidth > el.clientWidth + 1)
      .map((el) => el.className),
  );
  assert.deepEqual(clipped, []);
  await page.locator(".adhkar-closing").scrollIntoViewIfNeeded();
  await page.screenshot({ path: join(out, "adhkar-sleep-complete.png") });

  await page.reload();
  await page.getByRole("tab", { name: "الأذكار" }).click();
  await page.getByRole("button", { name: /^أذكار النوم/ }).click();
  assert.equal(await page.locator(".adhkar-progress").innerText(), "٠ / ٨");
  assert.equal(await firstTextSize(), "26px");
  await page.getByRole("button", { name: "رجوع" }).click();
  await page.getByRole("button", { name: /^أذكار الصباح/ }).click();
  await page.screenshot({ path: join(out, "adhkar-morning.png") });
  assert.deepEqual(errors, [], "no page errors");
  console.log("Adhkar collection completed in the browser: ok");
} finally {
  await close();
}
