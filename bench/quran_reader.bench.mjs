#!/usr/bin/env node
// Opening surah 2 (286 verses) in the reader, from the click on its row to the first frame
// painted with its verses, in headless Debian Chromium on the built interface: as plain text
// (`?text=plain`) and drawn from outlines (the first verses drawn), in the same run. Also the
// load and split of the two Quran files when the tab is first opened.
// Usage, from the repository root: node bench/quran_reader.bench.mjs [runs]
import { openBuiltUi } from "../e2e/screenshots/built_ui.mjs";

const runs = Number(process.argv[2] ?? 15);
const { base, browser, close } = await openBuiltUi();
try {
  for (const [mode, query] of [
    ["plain text", "?text=plain"],
    ["outlines", ""],
  ]) {
    const page = await browser.newPage({
      viewport: { width: 460, height: 780 },
    });
    await page.goto(base + query);
    const loadMs = await page.evaluate(async () => {
      const start = performance.now();
      document.getElementById("tab-quran").click();
      while (!document.querySelector(".quran-search input"))
        await new Promise((r) => setTimeout(r, 1));
      // the search answers only once the data is in
      const field = document.querySelector(".quran-search input");
      field.value = "الله";
      field.dispatchEvent(new Event("input", { bubbles: true }));
      while (!document.querySelector(".verse-hit")) await new Promise((r) => setTimeout(r, 1));
      return performance.now() - start;
    });
    // the faces (and the shaper) are in before the runs, as after any first verse shown
    await page
      .locator(query ? ".verse-hit" : ".verse-hit [data-drawn]")
      .first()
      .waitFor();
    await page.getByRole("button", { name: "مسح" }).click();
    await page.evaluate(() => document.fonts.load("30px KFGQPCHafs"));
    const times = [];
    for (let run = 0; run < runs; run++) {
      await page.locator(".quran-row").nth(1).waitFor();
      times.push(
        await page.evaluate(
          (plain) =>
            new Promise((done) => {
              const start = performance.now();
              document.querySelectorAll(".quran-row")[1].click();
              const ready = () =>
                document.querySelectorAll(".verse").length === 286 &&
                (plain || !!document.querySelector('[data-ayah="1"] [data-drawn]'));
              const painted = () =>
                requestAnimationFrame(() =>
                  requestAnimationFrame(() =>
                    ready() ? done(performance.now() - start) : painted(),
                  ),
                );
              painted();
            }),
          query !== "",
        ),
      );
      await page.getByRole("button", { name: "رجوع" }).click();
    }
    const warm = times.slice(1).sort((a, b) => a - b);
    console.log(
      `${mode}: first open of the tab to search results (fetch + split): ${loadMs.toFixed(0)} ms`,
    );
    console.log(
      `${mode}: surah 2 to its first painted frame: ${warm[warm.length >> 1].toFixed(1)} ms median ` +
        `(${warm[0].toFixed(1)}–${warm.at(-1).toFixed(1)}), first ${times[0].toFixed(1)} ms, ${runs} runs`,
    );
    await page.close();
  }
} finally {
  await close();
}
