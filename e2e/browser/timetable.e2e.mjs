#!/usr/bin/env node
// The month's timetable in an ordinary browser: its code is fetched only when it opens, its
// rows follow the month and the calendar chosen, today is marked, and printed it is one A4 page
// of black text on white. Screenshots go to NOORVIA_SHOTS (default: a temporary folder).
// Usage, from the repository root: node e2e/browser/timetable.e2e.mjs  (exit status 0 = pass)
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { CAIRO, openBuiltUi, openHome, shotsFolder } from "../screenshots/built_ui.mjs";

const visible = "#panel-times > .stack-page:not([hidden])";
const shots = shotsFolder();

/** The texts of the timetable's cells that reach outside the page's content box. */
const cellsOutsideThePage = (page) =>
  page.evaluate((sel) => {
    const shown = document.querySelector(`${sel} .timetable-page`);
    const box = shown.getBoundingClientRect();
    const style = getComputedStyle(shown);
    const [left, right] = [
      box.left + parseFloat(style.paddingLeft),
      box.right - parseFloat(style.paddingRight),
    ];
    return [...shown.querySelectorAll(".timetable th, .timetable td")]
      .filter((cell) => {
        const { left: l, right: r } = cell.getBoundingClientRect();
        return l < left - 0.5 || r > right + 0.5;
      })
      .map((cell) => cell.textContent);
  }, visible);

const { base, browser, close } = await openBuiltUi();
const work = mkdtempSync(join(tmpdir(), "noorvia-timetable-"));
try {
  // Friday 14 March 2025, 14 Ramadan 1446, in Cairo
  const { page, errors, fetched } = await openHome(
    browser,
    base,
    new Date("2025-03-14T10:00:00+02:00"),
    { location: CAIRO, clock: "24h" },
  );
  assert.equal(
    fetched.filter((url) => /Timetable/.test(url)).length,
    0,
    "the timetable's code is not fetched at start",
  );

  await page.getByRole("button", { name: "جدول الشهر" }).click();
  const rows = page.locator(`${visible} table.timetable tbody tr`);
  await rows.first().waitFor();
  assert.ok(
    fetched.some((url) => /Timetable.*\.js$/.test(url)),
    "fetched on opening",
  );
  assert.equal(await rows.count(), 31);
  assert.equal(await page.locator(`${visible} .timetable-heading h2`).innerText(), "مارس ٢٠٢٥");
  assert.match(
    await page.locator(`${visible} .timetable-heading p`).innerText(),
    /القاهرة، الهيئة المصرية العامة للمساحة، العصر: الجمهور/,
  );
  const today = page.locator(`${visible} tr[aria-current="date"]`);
  assert.equal(await today.count(), 1);
  const todayText = await today.innerText();
  assert.match(todayText, /الجمعة/);
  assert.match(todayText, /١٤ مارس/);
  assert.match(todayText, /١٤ رمضان/);
  assert.match(todayText, /[٠-٩]{2}:[٠-٩]{2}/, "24-hour times in Arabic-Indic digits");
  assert.equal(await page.locator(`${visible} .cell-label`).count(), 4, "four Fridays");
  assert.deepEqual(await cellsOutsideThePage(page), [], "the table keeps to the page's margins");
  await page.screenshot({
    path: join(shots, "timetable-gregorian.png"),
    fullPage: true,
  });

  // printed: the table alone, black on white, one A4 page
  await page.emulateMedia({ media: "print" });
  const ink = await page.evaluate(() => {
    const cell = document.querySelector(".timetable-page tbody td");
    const styles = getComputedStyle(cell);
    return {
      color: styles.color,
      page: getComputedStyle(cell.closest(".page")).backgroundColor,
      tabBar: getComputedStyle(document.querySelector(".tab-bar")).display,
    };
  });
  assert.deepEqual(ink, {
    color: "rgb(0, 0, 0)",
    page: "rgb(255, 255, 255)",
    tabBar: "none",
  });
  const pdf = join(work, "month.pdf");
  writeFileSync(pdf, await page.pdf({ preferCSSPageSize: true }));
  const info = execFileSync("pdfinfo", [pdf], { encoding: "utf8" });
  assert.match(info, /^Pages:\s+1$/m, "one page");
  assert.match(info, /Page size:.*\(A4\)/);
  execFileSync("pdftoppm", [
    "-png",
    "-r",
    "60",
    "-singlefile",
    pdf,
    join(shots, "timetable-print"),
  ]);
  await page.emulateMedia({ media: "screen" });

  // the Hijri month holding today, then the next one
  await page.getByRole("button", { name: "هجري" }).click();
  assert.equal(await page.locator(`${visible} .timetable-heading h2`).innerText(), "رمضان ١٤٤٦ هـ");
  assert.equal(await rows.count(), 29);
  assert.match(await rows.first().innerText(), /١ رمضان[\s\S]*١ مارس/);
  await page.screenshot({
    path: join(shots, "timetable-hijri.png"),
    fullPage: true,
  });
  await page.getByRole("button", { name: "الشهر التالي" }).click();
  assert.equal(await page.locator(`${visible} .timetable-heading h2`).innerText(), "شوال ١٤٤٦ هـ");
  assert.equal(await page.locator(`${visible} tr[aria-current="date"]`).count(), 0);
  assert.match(await rows.first().innerText(), /١ شوال[\s\S]*٣٠ مارس/);

  await page.getByRole("button", { name: "رجوع" }).click();
  await page.locator(".home").waitFor();
  assert.deepEqual(errors, [], "no page errors");

  // November 2026 runs through جمادى الأولى and جمادى الآخرة, the longest names of either
  // calendar, and the 12-hour clock's times are the wider ones: still inside the margins
  const long = await openHome(browser, base, new Date("2026-11-20T10:00:00+02:00"), {
    location: CAIRO,
    clock: "12h",
  });
  await long.page.getByRole("button", { name: "جدول الشهر" }).click();
  for (const calendar of ["ميلادي", "هجري"]) {
    await long.page.getByRole("button", { name: calendar }).click();
    await long.page.locator(`${visible} table.timetable tbody tr`).first().waitFor();
    await long.page.waitForFunction(() => document.fonts.status === "loaded");
    assert.deepEqual(await cellsOutsideThePage(long.page), [], `${calendar}: inside the margins`);
  }
  await long.page.screenshot({ path: join(shots, "timetable-long-months.png"), fullPage: true });
  assert.deepEqual(long.errors, [], "no page errors");
  console.log(`timetable: pass (screenshots in ${shots})`);
} finally {
  rmSync(work, { recursive: true, force: true });
  await close();
}
