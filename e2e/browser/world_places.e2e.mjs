#!/usr/bin/env node
// A place outside the catalogue in an ordinary browser: the picker reads the world's places,
// a Latin name and a country find them, choosing one shows its times with the high-latitude
// note on a June day, and the choice survives a reload. E2E_SHOTS=DIR keeps screenshots.
// Usage, from the repository root: node e2e/browser/world_places.e2e.mjs  (exit status 0 = pass)
import assert from "node:assert/strict";
import { openBuiltUi, openPage } from "../screenshots/built_ui.mjs";

const { base, browser, close } = await openBuiltUi();
const shots = process.env.E2E_SHOTS;
try {
  const { page, errors } = await openPage(browser);
  const shot = (name) => shots && page.screenshot({ path: `${shots}/${name}.png` });
  // Reykjavík, 21 June 2025, 12:00 local: the twilight is never reached that night
  await page.clock.setFixedTime(new Date("2025-06-21T12:00:00Z"));
  await page.goto(base);

  await page.getByRole("button", { name: "اختيار المدينة" }).first().click();
  const search = page.getByPlaceholder("ابحث عن مدينة أو دولة (عربي أو English)");
  await search.pressSequentially("iceland");
  const reykjavik = page.locator(".city-row", { hasText: "Reykjavík" });
  await reykjavik.waitFor();
  assert.match(await reykjavik.innerText(), /آيسلندا — ٦٤٫١٤ شمالاً، ٢١٫٩٠ غرباً/);
  await shot("browser-picker-iceland");
  await reykjavik.click();

  await page.locator(".stack-page:not([hidden]) .times-card li").first().waitFor();
  assert.equal(await page.locator(".city-button").innerText(), "Reykjavík");
  assert.equal(
    await page.locator(".high-latitude-line").innerText(),
    "لا يبلغ الشفق حدّه الليلة: الفجر بقاعدة سُبع الليل",
  );
  await shot("browser-home-reykjavik");

  await page.reload();
  await page.locator(".times-card li").first().waitFor();
  assert.equal(await page.locator(".city-button").innerText(), "Reykjavík");
  assert.deepEqual(errors, [], "no page errors");
} finally {
  await close();
}
