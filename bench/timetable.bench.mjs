#!/usr/bin/env node
// A month's timetable computed and drawn: from the click on «الشهر التالي» to the second frame
// painted with the next month's rows (Cairo, Gregorian months, then Hijri months), in headless
// Debian Chromium on the built interface.
// Usage, from the repository root: node bench/timetable.bench.mjs [runs]
import { CAIRO, openBuiltUi } from "../e2e/screenshots/built_ui.mjs";
import { warmSummary } from "./frame_times.mjs";

const runs = Number(process.argv[2] ?? 21);
const { base, browser, close } = await openBuiltUi();

/** Clicks «الشهر التالي» and resolves with the time to the second frame showing a new title. */
const nextMonth = (page) =>
  page.evaluate(
    () =>
      new Promise((done) => {
        const root = document.querySelector(".timetable-page");
        const title = root.querySelector(".timetable-heading h2").textContent;
        const next = [...root.querySelectorAll(".month-steps button")].find(
          (b) => b.textContent === "الشهر التالي",
        );
        const start = performance.now();
        next.click();
        const painted = () =>
          requestAnimationFrame(() =>
            requestAnimationFrame(() =>
              root.querySelector(".timetable-heading h2").textContent !== title
                ? done(performance.now() - start)
                : painted(),
            ),
          );
        painted();
      }),
  );

try {
  const page = await browser.newPage({ viewport: { width: 460, height: 780 } });
  await page.addInitScript((location) => {
    localStorage.setItem("noorvia-desktop-settings", JSON.stringify({ location }));
  }, CAIRO);
  await page.goto(base);
  await page.getByRole("button", { name: "جدول الشهر" }).click();
  await page.locator(".timetable tbody tr").first().waitFor();
  for (const kind of ["ميلادي", "هجري"]) {
    await page.getByRole("button", { name: kind }).click();
    const times = [];
    for (let run = 0; run < runs; run++) times.push(await nextMonth(page));
    console.log(`next ${kind === "هجري" ? "Hijri" : "Gregorian"} month: ${warmSummary(times)}`);
  }
} finally {
  await close();
}
