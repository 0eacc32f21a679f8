#!/usr/bin/env node
// The qibla and the Hijri calendar in an ordinary browser: each page's code is fetched only
// when it opens; the qibla from Cairo and the Hijri month holding today, with its days marked
// and the user's adjustment. Screenshots go to NOORVIA_SHOTS (default: a temporary folder).
// Usage, from the repository root: node e2e/browser/qibla_calendar.e2e.mjs  (exit status 0 = pass)
import assert from "node:assert/strict";
import { join } from "node:path";
import { CAIRO, openBuiltUi, openHome, shotsFolder } from "../screenshots/built_ui.mjs";

const visible = "#panel-times > .stack-page:not([hidden])";
const shots = shotsFolder();

const { base, browser, close } = await openBuiltUi();
try {
  // 14 Ramadan 1446 in Cairo; shown a day ahead, 15 Ramadan
  const { page, errors, fetched } = await openHome(
    browser,
    base,
    new Date("2025-03-14T10:00:00+02:00"),
    { location: CAIRO, hijriAdjustment: 1 },
  );
  assert.deepEqual(
    fetched.filter((url) => /QiblaPage|HijriCalendarPage/.test(url)),
    [],
    "neither page's code is fetched at start",
  );

  await page.getByRole("button", { name: "القبلة" }).click();
  await page.locator(`${visible} .compass-rose`).waitFor();
  assert.ok(fetched.some((url) => /QiblaPage.*\.js$/.test(url)));
  const figures = await page.locator(`${visible} .qibla-value`).allInnerTexts();
  // from Cairo the Kaaba lies at 136.1° over 1,287 km (on a sphere)
  assert.deepEqual(figures, ["١٣٦٫١°", "١٬٢٨٧ كم"]);
  assert.match(await page.locator(`${visible} .qibla-label`).first().innerText(), /الجنوب الشرقي/);
  const needle = await page
    .locator(`${visible} .compass-rose g[transform]`)
    .getAttribute("transform");
  assert.match(needle, /^rotate\(136\.1\d\)$/);
  await page.screenshot({ path: join(shots, "qibla.png"), fullPage: true });
  await page.getByRole("button", { name: "رجوع" }).click();

  await page.getByRole("button", { name: "التقويم الهجري" }).click();
  const cells = page.locator(`${visible} .hijri-grid td:not(.outside)`);
  await cells.first().waitFor();
  assert.equal(await page.locator(`${visible} .calendar-head h2`).innerText(), "رمضان ١٤٤٦ هـ");
  assert.equal(await cells.count(), 29);
  // a day ahead: 1 Ramadan is Friday 28 February, in the grid's last column
  assert.match(
    await page.locator(`${visible} .hijri-grid tbody tr:first-child td:last-child`).innerText(),
    /١\s+٢٨ فبراير/,
  );
  const today = page.locator(`${visible} td[aria-current="date"]`);
  assert.match(await today.innerText(), /^١٥\s+١٤$/);
  assert.equal(await page.locator(`${visible} td.last-ten`).count(), 9);
  assert.equal(await page.locator(`${visible} td.white-days`).count(), 3);
  assert.deepEqual(await page.locator(`${visible} .occasions li`).allInnerTexts(), [
    "١\nأول أيام رمضان",
    "٢١–٢٩\nالعشر الأواخر من رمضان",
    "١٣–١٥\nالأيام البيض",
  ]);
  await page.screenshot({
    path: join(shots, "hijri-calendar.png"),
    fullPage: true,
  });
  await page.getByRole("button", { name: "التالي" }).click();
  assert.equal(await page.locator(`${visible} .calendar-head h2`).innerText(), "شوال ١٤٤٦ هـ");
  assert.equal(await page.locator(`${visible} td.eid-fitr`).count(), 1);
  assert.deepEqual(errors, [], "no page errors");
  console.log(`qibla and Hijri calendar: pass (screenshots in ${shots})`);
} finally {
  await close();
}
