#!/usr/bin/env node
// Credits and photographs in an ordinary browser. The shared build packages no photographs:
// the credits page opens from the settings row, without photo sections. A second build packages
// three fixture JPEGs made here: the home screen shows the right one for the hour and the day,
// its image is served as packaged, and its caption leads to the credits, which list only those.
// Usage, from the repository root: node e2e/browser/credits.e2e.mjs  (exit status 0 = pass)
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { MAKKAH, openBuiltUi, openHome } from "../screenshots/built_ui.mjs";

const TITLE = "الحقوق والمصادر";
const visible = "#panel-times > .stack-page:not([hidden])";

async function openPage(browser, base, at) {
  const { page, errors } = await openHome(browser, base, new Date(at), { location: MAKKAH });
  return { page, errors, close: () => page.context().close() };
}

const headings = (page) => page.locator(`${visible} h1, ${visible} h2`).allInnerTexts();

// --- the shipped build: no photographs, the credits from the settings row ---
{
  const { base, browser, close } = await openBuiltUi();
  try {
    const { page, errors } = await openPage(browser, base, "2025-03-01T09:00:00+03:00");
    assert.equal(await page.locator(".photo-caption").count(), 0);
    await page.getByRole("button", { name: "الإعدادات" }).click();
    await page.getByRole("button", { name: TITLE }).click();
    // the page's code is fetched at its first opening: its head shows before the page
    await page.locator(`${visible} .credits h1`, { hasText: TITLE }).waitFor();
    assert.deepEqual(await headings(page), [
      TITLE,
      "المصحف الشريف (النص لا يُعدَّل إطلاقاً)",
      "أصوات الأذان (Wikimedia Commons)",
      "المكتبات والخطوط",
    ]);
    const text = await page.locator(visible).innerText();
    assert.match(text, /KFGQPC HAFS Uthmanic Script\u2069 \(الإصدار ٢\.٢\)/);
    assert.match(
      text,
      /Andrewler\u00A0· CC BY-SA 4\.0\u00A0· https:\/\/commons\.wikimedia\.org\/wiki\/File:Azan\.ogg/,
    );
    // the font's terms open on the page and are served as the file it names
    await page.locator(`${visible} .credit-terms summary`).click();
    const terms = page.locator(`${visible} .credit-terms pre`);
    await terms.waitFor();
    assert.match(await terms.innerText(), /ELECTRONIC END-USER LICENSE AGREEMENT/);
    const shipped = await page.evaluate(async () => {
      const response = await fetch("/assets/quran-font-licence.txt");
      return { ok: response.ok, text: await response.text() };
    });
    assert.ok(shipped.ok, "the terms are shipped beside the font");
    assert.equal(shipped.text.trim(), (await terms.textContent()).trim());
    // nothing runs past the window's width
    const overflow = await page.evaluate(
      (sel) => document.querySelector(sel).scrollWidth > window.innerWidth,
      visible,
    );
    assert.equal(overflow, false, "the credits page fits the window's width");
    await page.getByRole("button", { name: "رجوع" }).click();
    await page.locator(`${visible} h1`, { hasText: "الإعدادات" }).waitFor();
    assert.deepEqual(errors, [], "no page errors");
  } finally {
    await close();
  }
}

// --- a build that packages three fixture photographs ---
const photos = mkdtempSync(join(tmpdir(), "noorvia-photos-"));
try {
  // distinct pictures, so each id has its own packaged file
  const patterns = { "own-01": "ball", "own-03": "smpte", "own-04": "snow" };
  for (const [id, pattern] of Object.entries(patterns))
    execFileSync("gst-launch-1.0", [
      "-q",
      "videotestsrc",
      "num-buffers=1",
      `pattern=${pattern}`,
      "!",
      "video/x-raw,width=90,height=120",
      "!",
      "jpegenc",
      "!",
      "filesink",
      `location=${join(photos, `${id}.jpg`)}`,
    ]);

  const { base, browser, close } = await openBuiltUi({
    NOORVIA_PHOTOS_DIR: photos,
  });
  try {
    const backgroundUrl = (page) =>
      page
        .locator(".home-background > div")
        .last()
        .evaluate((el) => /url\("?([^")]+)"?\)/.exec(el.style.backgroundImage)?.[1]);

    // Isha alternates: day 20148 (1 March 2025) is even, the next day odd
    for (const [at, id] of [
      ["2025-03-01T23:10:00+03:00", "own-01"],
      ["2025-03-02T23:10:00+03:00", "own-03"],
    ]) {
      const { page, close: done } = await openPage(browser, base, at);
      const url = await backgroundUrl(page);
      assert.ok(url, `a photograph at ${at}`);
      const served = await page.evaluate(async (u) => {
        const answer = await fetch(u);
        return {
          type: answer.headers.get("content-type"),
          bytes: [...new Uint8Array(await answer.arrayBuffer())],
        };
      }, url);
      assert.equal(served.type, "image/jpeg");
      assert.deepEqual(
        Buffer.from(served.bytes),
        readFileSync(join(photos, `${id}.jpg`)),
        `${at} shows ${id}`,
      );
      await done();
    }

    // between sunrise and Dhuhr: the Dhuhr photograph, its caption, the credits behind it
    const { page, errors } = await openPage(browser, base, "2025-03-01T09:00:00+03:00");
    const caption = page.locator(".photo-caption");
    assert.match(
      await caption.innerText(),
      /^ساعة مكة والمسجد الحرام نهاراً — مكة المكرمة، تصوير: \S/,
    );
    await caption.click();
    // the page's code is fetched at its first opening: its head shows before the page
    await page.locator(`${visible} .credits h1`, { hasText: TITLE }).waitFor();
    const ownSection = (await headings(page))[2];
    assert.match(ownSection, /^تصوير /);
    assert.deepEqual(
      await page
        .locator(`${visible} section`, {
          has: page.locator("h2", { hasText: ownSection }),
        })
        .locator(".credit-title")
        .allInnerTexts(),
      [
        "المسجد الحرام ليلاً — مكة المكرمة",
        "ساعة مكة ليلاً — مكة المكرمة",
        "ساعة مكة والمسجد الحرام نهاراً — مكة المكرمة",
      ],
    );
    assert.deepEqual(errors, [], "no page errors");
  } finally {
    await close();
  }
} finally {
  rmSync(photos, { recursive: true, force: true });
}
console.log("credits and photographs in the browser: ok");
