// The month's timetable in the real program: «حفظ PDF» writes the month as one A4 page of a PDF
// into the documents folder without any dialog; the qibla and Hijri calendar pages draw. Leaves
// the PDF, a picture of it and screenshots of the pages in the run's out folder.
import { existsSync, renameSync } from "node:fs";
import { join } from "node:path";
import { afterEach, describe, expect, test } from "vitest";
import { SETTINGS_KEY } from "../../ui/app/models/settings";
import {
  dialogWindow,
  env,
  run,
  startShown,
  stopEverything,
  waitFor,
} from "./harness";
import { CAIRO } from "./stored_city";

afterEach(stopEverything);

const page = "#panel-times > .stack-page:not([hidden])";

describe("timetable", () => {
  test("«حفظ PDF» writes the month on one A4 page without a dialog", async () => {
    const { session: s, window } = await startShown();
    await s.execute("localStorage.setItem(arguments[0], arguments[1])", [
      SETTINGS_KEY,
      JSON.stringify({ location: CAIRO, numerals: "latn", clock: "24h" }),
    ]);
    await s.navigate(await s.execute<string>("return location.href"));
    await waitFor("the home screen's times", () =>
      s.execute<boolean>(
        "return !!document.querySelector('.home .times-card')",
      ),
    );
    await s.execute(`
      [...document.querySelectorAll('.home-links button')]
        .find((b) => b.textContent === 'جدول الشهر').click();`);
    await waitFor("the timetable", () =>
      s.execute<boolean>(
        `return document.querySelectorAll('${page} .timetable tbody tr').length >= 28 &&
           document.fonts.status === 'loaded'`,
      ),
    );
    const title = await s.execute<string>(
      `return document.querySelector('${page} .timetable-heading h2').textContent`,
    );
    const rows = await s.execute<number>(
      `return document.querySelectorAll('${page} .timetable tbody tr').length`,
    );
    await run("import", [
      "-window",
      window.id,
      join(env.work, "out", "timetable.png"),
    ]);

    await s.execute(`
      [...document.querySelectorAll('${page} .timetable-actions button')]
        .find((b) => b.textContent === 'حفظ PDF').click();`);
    const status = await waitFor(
      "the saved PDF's path",
      () =>
        s.execute<string | false>(
          `return document.querySelector('${page} .timetable-status')?.textContent ?? false`,
        ),
      30_000,
    );
    expect(await dialogWindow(s.pid)).toBeUndefined();
    const path = status.replace(/^حُفظ ملف PDF: /, "");
    expect(path).toBe(join(env.work, "home", `مواقيت الصلاة - ${title}.pdf`));
    expect(existsSync(path)).toBe(true);
    try {
      const info = await run("pdfinfo", [path]);
      expect(info.stdout).toMatch(/^Pages:\s+1$/m);
      expect(info.stdout).toMatch(/^Page size:.*\(A4\)/m);
      // the extracted text wraps runs in direction marks
      const text = (
        await run("pdftotext", ["-layout", path, "-"])
      ).stdout.replace(/[\u200e\u200f\u202a-\u202e\u2066-\u2069]/g, "");
      // the first and last days' times are there, in the page's ASCII digits
      const times = await s.execute<string[]>(`
        const cells = (row) => [...row.querySelectorAll('td')].slice(2).map((c) => c.lastChild.textContent);
        const rows = document.querySelectorAll('${page} .timetable tbody tr');
        return [...cells(rows[0]), ...cells(rows[rows.length - 1])];`);
      expect(times).toHaveLength(12);
      for (const time of times) expect(text).toContain(time);
      expect((text.match(/\b\d{2}:\d{2}\b/g) ?? []).length).toBe(rows * 6);
      const shot = join(env.work, "out", "timetable-pdf");
      await run("pdftoppm", ["-png", "-r", "70", "-singlefile", path, shot]);
      console.log(
        `timetable screenshots: ${join(env.work, "out")}/timetable.png, ${shot}.png`,
      );
    } finally {
      // out of the documents folder for the cases after this one, and kept with the run's logs
      renameSync(path, join(env.work, "out", "timetable.pdf"));
    }
  }, 60_000);

  test("the qibla and the Hijri calendar draw in the program", async () => {
    const { session: s, window } = await startShown();
    await s.execute("localStorage.setItem(arguments[0], arguments[1])", [
      SETTINGS_KEY,
      JSON.stringify({ location: CAIRO, showNightTimes: true }),
    ]);
    await s.navigate(await s.execute<string>("return location.href"));
    await waitFor("the home screen's night line", () =>
      s.execute<boolean>(
        "return !!document.querySelector('.home .night-line')",
      ),
    );
    await run("import", [
      "-window",
      window.id,
      join(env.work, "out", "home-links.png"),
    ]);
    const open = (label: string) =>
      s.execute(`
        [...document.querySelectorAll('.home-links button')]
          .find((b) => b.textContent === '${label}').click();`);
    await open("القبلة");
    const figures = await waitFor("the qibla", () =>
      s.execute<string[] | false>(
        `const values = [...document.querySelectorAll('${page} .qibla-value')];
         return values.length === 2 && document.fonts.status === 'loaded' &&
           values.map((v) => v.textContent);`,
      ),
    );
    expect(figures).toEqual(["١٣٦٫١°", "١٬٢٨٧ كم"]);
    await run("import", [
      "-window",
      window.id,
      join(env.work, "out", "qibla.png"),
    ]);
    await s.execute(
      `document.querySelector('${page} [aria-label="رجوع"]').click()`,
    );
    await open("التقويم الهجري");
    const days = await waitFor("the Hijri month", () =>
      s.execute<number | false>(
        `return document.querySelectorAll('${page} .hijri-grid td:not(.outside)').length || false`,
      ),
    );
    expect(days).toBeGreaterThanOrEqual(29);
    await run("import", [
      "-window",
      window.id,
      join(env.work, "out", "hijri-calendar.png"),
    ]);
  }, 60_000);
});
