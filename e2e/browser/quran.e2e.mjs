#!/usr/bin/env node
// The Quran tab in an ordinary browser: "٢:٢٥٥" in the search opens the reader at the Throne
// Verse; a bookmark and the last verse read survive a reload; a recitation started from a verse
// is lit, counted and followed to the middle of the reading area, verse after verse.
// Usage, from the repository root: node e2e/browser/quran.e2e.mjs  (exit status 0 = pass)
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { openBuiltUi, openPage, root } from "../screenshots/built_ui.mjs";

const { base, browser, close } = await openBuiltUi();
try {
  const { page, errors } = await openPage(browser);
  await page.goto(base);
  await page.getByRole("tab", { name: "المصحف" }).click();

  await page.getByPlaceholder("ابحث في الآيات أو اكتب اسم سورة أو ٢:٢٥٥").fill("٢:٢٥٥");
  const card = page.locator(".search-results .continue-card");
  assert.equal(await card.innerText(), "الانتقال إلى البقرة: الآية ٢٥٥");
  assert.equal(await page.locator(".search-results .quran-row, .verse-hit").count(), 0);
  await card.click();

  const throne = page.locator('[data-ayah="255"]');
  await page.locator(".verse.highlighted").waitFor();
  assert.equal(await throne.getAttribute("class"), "verse highlighted");
  assert.match(await throne.locator("p").evaluate((p) => p.textContent), /\u00A0٢٥٥$/);
  await page.waitForFunction(() => document.fonts.check("30px KFGQPCHafs", "ب"));
  // its block sits at the top of the reading area, below the body's top padding, once the
  // Quran face has settled the layout
  await page.waitForFunction(() => {
    const reader = document.querySelector(".reader-body");
    const body = reader.getBoundingClientRect();
    const gap = parseFloat(getComputedStyle(reader).paddingTop);
    const verse = document.querySelector('[data-ayah="255"]').getBoundingClientRect();
    return gap > 0 && Math.abs(verse.top - body.top - gap) <= 2;
  });
  await page.locator(".verse.highlighted").waitFor({ state: "detached", timeout: 4000 });

  await throne.click();
  await page.getByRole("button", { name: "إضافة علامة مرجعية" }).click();
  await throne.locator(".verse-mark").waitFor();
  // the mark stands beside the text, at the end of its lines, not over the last word
  assert.ok(
    await throne.evaluate((verse) => {
      const mark = verse.querySelector(".verse-mark").getBoundingClientRect();
      return mark.right <= verse.querySelector("p").getBoundingClientRect().left;
    }),
  );
  // held on screen past 800 ms: recorded as the last verse read
  await page.waitForFunction(
    () => JSON.parse(localStorage.getItem("noorvia-desktop-quran") ?? "{}").lastRead?.ayah === 255,
  );

  // a verse whose top only shows at the bottom of the reading area opens its menu in sight
  await page.evaluate(() => {
    const body = document.querySelector(".reader-body");
    const verse = document.querySelector('[data-ayah="256"]');
    body.scrollTop = verse.offsetTop - body.clientHeight + 60;
  });
  await page.waitForFunction(() =>
    document.querySelector('[data-ayah="256"]').checkVisibility({ contentVisibilityAuto: true }),
  );
  const below = await page.evaluate(() => {
    const body = document.querySelector(".reader-body").getBoundingClientRect();
    return body.bottom - document.querySelector('[data-ayah="256"]').getBoundingClientRect().top;
  });
  assert.ok(below > 20 && below < 100, `2:256 begins ${below} px above the area's bottom`);
  await page.locator('[data-ayah="256"] p').click({ position: { x: 200, y: 20 } });
  const menu = page.locator('[data-ayah="256"] .verse-menu');
  await menu.waitFor();
  await page.waitForFunction(() => {
    const body = document.querySelector(".reader-body").getBoundingClientRect();
    const box = document.querySelector(".verse-menu").getBoundingClientRect();
    return box.top >= body.top && box.bottom <= body.bottom + 1;
  });
  await page.locator('[data-ayah="256"] p').click({ position: { x: 200, y: 20 } });
  await menu.waitFor({ state: "detached" });

  await page.reload();
  await page.getByRole("tab", { name: "المصحف" }).click();
  assert.equal(
    await page.locator(".continue-card").innerText(),
    "أكمل من حيث توقفت\nسورة البقرة، الآية ٢٥٥",
  );
  await page.locator(".bookmark-snippet").waitFor();
  // the verse is cut to one line, its ellipsis at that line's end
  assert.ok(
    await page.locator(".bookmark-snippet").evaluate((snippet) => {
      const line = parseFloat(getComputedStyle(snippet).lineHeight);
      return snippet.scrollWidth > snippet.clientWidth && snippet.offsetHeight < line * 1.5;
    }),
    "the bookmark's snippet is one clipped line",
  );
  assert.equal(
    await page.locator(".bookmark-open > span").first().innerText(),
    "البقرة، الآية ٢٥٥",
  );
  await page.locator(".continue-card").click();
  await page.locator(".verse.highlighted").waitFor();
  assert.equal(await page.locator(".verse.highlighted").getAttribute("data-ayah"), "255");

  // The verse recordings come from the test: a short tone for every verse.
  const scratch = mkdtempSync(join(tmpdir(), "noorvia-quran-e2e-"));
  execFileSync(join(root, "tools/test-audio"), ["tone", join(scratch, "verse.mp3"), "0.8"]);
  const recording = readFileSync(join(scratch, "verse.mp3"));
  rmSync(scratch, { recursive: true });
  const asked = [];
  await page.route(/\/data\/[^/]+\/\d{6}\.mp3$/, (route) => {
    asked.push(new URL(route.request().url()).pathname);
    return route.fulfill({ contentType: "audio/mpeg", body: recording });
  });
  await page.locator(".verse.highlighted").waitFor({ state: "detached", timeout: 4000 });
  await throne.click();
  await page.getByRole("button", { name: "تشغيل التلاوة من هذه الآية" }).click();
  // lit, counted and in the middle of the body, once the smooth scroll has come to rest
  const followed = (ayah, counter) =>
    page.waitForFunction(
      ([ayah, counter]) => {
        const lit = [...document.querySelectorAll(".verse.highlighted")];
        const body = document.querySelector(".reader-body").getBoundingClientRect();
        const block = document.querySelector(`[data-ayah="${ayah}"]`).getBoundingClientRect();
        return (
          lit.length === 1 &&
          lit[0].dataset.ayah === String(ayah) &&
          document.querySelector(".reader-foot").textContent === counter &&
          Math.abs((block.top + block.bottom) / 2 - (body.top + body.bottom) / 2) <= 2
        );
      },
      [ayah, counter],
      { timeout: 10_000 },
    );
  await followed(255, "الآية ٢٥٥ من ٢٨٦");
  await followed(256, "الآية ٢٥٦ من ٢٨٦");
  await page.getByRole("button", { name: "إيقاف" }).click();
  await page.locator(".verse.highlighted").waitFor({ state: "detached", timeout: 4000 });
  assert.deepEqual(asked.slice(0, 2), [
    "/data/Alafasy_128kbps/002255.mp3",
    "/data/Alafasy_128kbps/002256.mp3",
  ]);

  // 2:282 is too tall for 60 % of it to fit in the reading area: it becomes the current verse
  // once it fills the area, rather than leaving the verse before it current
  await page.getByRole("button", { name: "رجوع" }).click();
  await page.getByPlaceholder("ابحث في الآيات أو اكتب اسم سورة أو ٢:٢٥٥").fill("٢:٢٨١");
  await page.locator(".search-results .continue-card").click();
  const counter = page.locator(".reader-foot");
  // the reader is open at 2:281 once that verse has been lit at the top of the reading area
  await page.locator('.verse.highlighted[data-ayah="281"]').waitFor();
  await page.waitForFunction(() => {
    const reader = document.querySelector(".reader-body");
    const gap = parseFloat(getComputedStyle(reader).paddingTop);
    const verse = document.querySelector('[data-ayah="281"]').getBoundingClientRect();
    return Math.abs(verse.top - reader.getBoundingClientRect().top - gap) <= 2;
  });
  await page.locator(".verse.highlighted").waitFor({ state: "detached", timeout: 4000 });
  assert.equal(await counter.textContent(), "الآية ٢٨١ من ٢٨٦");
  // The reader scrolls back to its target for a few frames while the verses around it are laid
  // out: measured once it has stayed still for ten frames.
  await page.waitForFunction(
    () => {
      const top = document.querySelector(".reader-body").scrollTop;
      window.stillFrames = top === window.lastTop ? (window.stillFrames ?? 0) + 1 : 0;
      window.lastTop = top;
      return window.stillFrames >= 10;
    },
    undefined,
    { polling: "raf" },
  );
  // A verse out of sight reports a placeholder height until it is first rendered: 2:282, just
  // below 2:281, is measured once the browser no longer skips it
  await page.waitForFunction(() =>
    document.querySelector('[data-ayah="282"]').checkVisibility({ contentVisibilityAuto: true }),
  );
  assert.ok(
    await page.evaluate(
      () =>
        document.querySelector('[data-ayah="282"]').offsetHeight * 0.6 >
        document.querySelector(".reader-body").clientHeight,
    ),
    "2:282 is taller than the reading area can hold 60 % of",
  );
  await page.evaluate(() => {
    const body = document.querySelector(".reader-body");
    body.scrollTop = document.querySelector('[data-ayah="282"]').offsetTop + 100;
  });
  await page.waitForFunction(
    () => document.querySelector(".reader-foot").textContent === "الآية ٢٨٢ من ٢٨٦",
  );
  await page.waitForFunction(
    () => JSON.parse(localStorage.getItem("noorvia-desktop-quran") ?? "{}").lastRead?.ayah === 282,
  );

  assert.deepEqual(errors, [], "no page errors");
  console.log("Quran search, reader, bookmarks and followed recitation in the browser: ok");
} finally {
  await close();
}
