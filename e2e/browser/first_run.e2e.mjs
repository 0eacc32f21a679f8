#!/usr/bin/env node
// First run in an ordinary browser: no city → choose one through the search → the day's
// times are shown → a settings change survives a reload.
// Usage, from the repository root: node e2e/browser/first_run.e2e.mjs  (exit status 0 = pass)
import assert from "node:assert/strict";
import { openBuiltUi, openPage } from "../screenshots/built_ui.mjs";

const { base, browser, close } = await openBuiltUi();
try {
  const { page, errors } = await openPage(browser);
  // Cairo, Saturday 1 March 2025, 10:00 local: Dhuhr is next
  await page.clock.setFixedTime(new Date("2025-03-01T10:00:00+02:00"));
  await page.goto(base);

  await page.getByText("اختر مدينتك أولاً").waitFor();
  assert.equal(await page.locator(".times-card").count(), 0);
  await page.getByRole("button", { name: "اختيار المدينة" }).click();

  const search = page.getByPlaceholder("ابحث عن مدينة أو دولة (عربي أو English)");
  await search.waitFor();
  assert.ok(
    await search.evaluate((el) => el === document.activeElement),
    "the search field has the focus",
  );
  await search.pressSequentially("cairo");
  await page.locator(".city-row", { hasText: "القاهرة" }).first().click();

  const card = page.locator(".stack-page:not([hidden]) .times-card li");
  await card.first().waitFor();
  assert.equal(await page.locator(".city-button").innerText(), "القاهرة");
  assert.equal(await card.count(), 6);
  assert.deepEqual(await page.locator(".times-card .row-name").allInnerTexts(), [
    "الفجر",
    "الشروق",
    "الظهر",
    "العصر",
    "المغرب",
    "العشاء",
  ]);
  assert.match(
    await page.locator(".times-card .row-time").first().innerText(),
    /^[٠-٩]{1,2}:[٠-٩]{2} ص$/,
  );
  assert.equal(await page.locator(".next-name").innerText(), "الظهر");
  assert.equal(
    await page.locator(".method-line").innerText(),
    "طريقة الحساب: الهيئة المصرية العامة للمساحة",
  );

  await page.getByRole("button", { name: "الإعدادات" }).click();
  await page.getByRole("combobox", { name: "الأرقام" }).click();
  await page.getByRole("option", { name: "123" }).click();
  // the list is walked from the keyboard as well: from «أذان كامل» down to «بدون»
  const maghrib = page.getByRole("combobox", { name: "المغرب: نوع التنبيه" });
  await maghrib.focus();
  await page.keyboard.press("Enter");
  await page.keyboard.press("End");
  await page.keyboard.press("Enter");
  await page.getByRole("button", { name: "رجوع" }).click();

  await page.reload();
  await page.locator(".times-card li").first().waitFor();
  assert.equal(await page.locator(".city-button").innerText(), "القاهرة");
  assert.match(
    await page.locator(".times-card .row-time").first().innerText(),
    /^\d{1,2}:\d{2} ص$/,
  );
  await page.getByRole("button", { name: "الإعدادات" }).click();
  assert.equal(
    await page.getByRole("combobox", { name: "المغرب: نوع التنبيه" }).innerText(),
    "بدون",
  );
  assert.equal(
    await page.getByRole("combobox", { name: "العشاء: نوع التنبيه" }).innerText(),
    "أذان كامل",
  );
  assert.deepEqual(errors, [], "no page errors");
  console.log("first run in the browser: ok");
} finally {
  await close();
}
