#!/usr/bin/env node
// The Quran tab in an ordinary browser: "٢:٢٥٥" in the search opens the reader at the Throne
// Verse; a bookmark and the last verse read survive a reload.
// Usage, from the repository root: node e2e/browser/quran.e2e.mjs  (exit status 0 = pass)
import assert from "node:assert/strict";
import { openBuiltUi } from "../screenshots/built_ui.mjs";

const { base, browser, close } = await openBuiltUi();
const errors = [];
try {
  const context = await browser.newContext({
    viewport: { width: 460, height: 780 },
  });
  const page = await context.newPage();
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(base);
  await page.getByRole("tab", { name: "المصحف" }).click();

  await page
    .getByPlaceholder("ابحث في الآيات أو اكتب اسم سورة أو ٢:٢٥٥")
    .fill("٢:٢٥٥");
  const card = page.locator(".search-results .continue-card");
  assert.equal(await card.innerText(), "الانتقال إلى البقرة: الآية ٢٥٥");
  assert.equal(
    await page.locator(".search-results .quran-row, .verse-hit").count(),
    0,
  );
  await card.click();

  const throne = page.locator('[data-ayah="255"]');
  await page.locator(".verse.highlighted").waitFor();
  assert.equal(await throne.getAttribute("class"), "verse highlighted");
  assert.match(
    await throne.locator("p").evaluate((p) => p.textContent),
    /\u00A0٢٥٥$/,
  );
  await page.waitForFunction(() =>
    document.fonts.check("30px KFGQPCHafs", "ب"),
  );
  // its block sits at the top of the reading area once the Quran face has settled the layout
  await page.waitForFunction(() => {
    const body = document.querySelector(".reader-body").getBoundingClientRect();
    const verse = document
      .querySelector('[data-ayah="255"]')
      .getBoundingClientRect();
    return Math.abs(verse.top - body.top) <= 2;
  });
  await page
    .locator(".verse.highlighted")
    .waitFor({ state: "detached", timeout: 4000 });

  await throne.click();
  await page.getByRole("button", { name: "إضافة علامة مرجعية" }).click();
  await throne.locator(".verse-mark").waitFor();
  // held on screen past 800 ms: recorded as the last verse read
  await page.waitForFunction(
    () =>
      JSON.parse(localStorage.getItem("noorvia-desktop-quran") ?? "{}").lastRead
        ?.ayah === 255,
  );

  await page.reload();
  await page.getByRole("tab", { name: "المصحف" }).click();
  assert.equal(
    await page.locator(".continue-card").innerText(),
    "أكمل من حيث توقفت\nسورة البقرة · الآية ٢٥٥",
  );
  await page.locator(".bookmark-snippet").waitFor();
  assert.equal(
    await page.locator(".bookmark-open > span").first().innerText(),
    "البقرة · الآية ٢٥٥",
  );
  await page.locator(".continue-card").click();
  await page.locator(".verse.highlighted").waitFor();
  assert.equal(
    await page.locator(".verse.highlighted").getAttribute("data-ayah"),
    "255",
  );
  assert.deepEqual(errors, [], "no page errors");
  console.log("Quran search, reader and bookmarks in the browser: ok");
} finally {
  await close();
}
