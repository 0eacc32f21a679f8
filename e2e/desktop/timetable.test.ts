// The month's timetable in the real program: «حفظ PDF» writes the month as one A4 page of a PDF
// into the documents folder without any dialog, «طباعة» opens the print dialog; the qibla and
// Hijri calendar pages draw. Leaves the PDF, a picture of it and screenshots of the pages in the
// run's out folder.
import { existsSync, renameSync } from "node:fs";
import { join } from "node:path";
import { afterEach, describe, expect, test } from "vitest";
import { SETTINGS_KEY } from "../../ui/app/models/settings";
import { stopEverything } from "./harness/cleanup";
import { run, waitFor } from "./harness/commands";
import { env } from "./harness/env";
import { Session, startShown } from "./harness/webdriver";
import { dialogWindow, typeInto } from "./harness/windows";
import { CAIRO } from "./stored_city";

afterEach(stopEverything);

const page = "#panel-times > .stack-page:not([hidden])";

/** The program shown with `settings` stored, on the home screen with its links. */
async function startWith(settings: object) {
  const started = await startShown();
  const s = started.session;
  await s.execute("localStorage.setItem(arguments[0], arguments[1])", [
    SETTINGS_KEY,
    JSON.stringify({ location: CAIRO, ...settings }),
  ]);
  await s.navigate(await s.execute<string>("return location.href"));
  await waitFor("the home screen's links", () =>
    s.execute<boolean>("return !!document.querySelector('.home-links button')"),
  );
  return started;
}

/** Clicks the button labelled `label` among those `selector` finds. */
const click = (s: Session, selector: string, label: string) =>
  s.execute(`
    [...document.querySelectorAll('${selector}')]
      .find((b) => b.textContent === '${label}').click();`);

/** The timetable's row count once it is drawn. */
async function openTimetable(s: Session): Promise<number> {
  await click(s, ".home-links button", "جدول الشهر");
  return waitFor("the timetable", () =>
    s.execute<number | false>(
      `const rows = document.querySelectorAll('${page} .timetable tbody tr').length;
       return rows >= 28 && document.fonts.status === 'loaded' && rows`,
    ),
  );
}

const actions = `${page} .timetable-actions button`;

const statusLine = (s: Session) =>
  s.execute<string | false>(
    `return document.querySelector('${page} .timetable-status')?.textContent ?? false`,
  );

describe("timetable", () => {
  test("«حفظ PDF» writes the month on one A4 page without a dialog", async () => {
    const { session: s, window } = await startWith({
      numerals: "latn",
      clock: "24h",
    });
    const rows = await openTimetable(s);
    const title = await s.execute<string>(
      `return document.querySelector('${page} .timetable-heading h2').textContent`,
    );
    await run("import", ["-window", window.id, join(env.work, "out", "timetable.png")]);

    await click(s, actions, "حفظ PDF");
    const status = await waitFor("the saved PDF's path", () => statusLine(s), 30_000);
    expect(await dialogWindow(s.pid)).toBeUndefined();
    const path = status.replace(/^حُفظ ملف PDF: /, "");
    expect(path).toBe(join(env.work, "home", `مواقيت الصلاة - ${title}.pdf`));
    expect(existsSync(path)).toBe(true);
    try {
      const info = await run("pdfinfo", [path]);
      expect(info.stdout).toMatch(/^Pages:\s+1$/m);
      expect(info.stdout).toMatch(/^Page size:.*\(A4\)/m);
      // the extracted text wraps runs in direction marks
      const text = (await run("pdftotext", ["-layout", path, "-"])).stdout.replace(
        /[\u200e\u200f\u202a-\u202e\u2066-\u2069]/g,
        "",
      );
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
      console.log(`timetable screenshots: ${join(env.work, "out")}/timetable.png, ${shot}.png`);
    } finally {
      // out of the documents folder for the cases after this one, and kept with the run's logs
      renameSync(path, join(env.work, "out", "timetable.pdf"));
    }
  }, 60_000);

  test("«طباعة» opens the print dialog, and cancelling it prints nothing", async () => {
    const { session: s } = await startWith({});
    await openTimetable(s);
    const printButton = `[...document.querySelectorAll('${actions}')]
      .find((b) => b.textContent === 'طباعة')`;
    await s.execute(`(${printButton}).click()`);
    const dialog = await waitFor("the print dialog", () => dialogWindow(s.pid), 15_000);
    expect(await s.execute<boolean>(`return (${printButton}).disabled`)).toBe(true);
    await typeInto(dialog, ["Escape"]);
    await waitFor(
      "the dialog to close and the actions to be free again",
      async () =>
        (await dialogWindow(s.pid)) === undefined &&
        (await s.execute<boolean>(`return !(${printButton}).disabled`)),
    );
    expect(await statusLine(s)).toBe(false);
  }, 60_000);

  test("the month's calendar file is saved where the save dialog says", async () => {
    const { session: s } = await startWith({});
    const rows = await openTimetable(s);
    await click(s, actions, "تصدير الشهر إلى التقويم");
    const target = join(env.work, "home", "month.ics"); // xdotool types ASCII reliably
    const dialog = await waitFor("the save dialog", () => dialogWindow(s.pid), 15_000);
    await typeInto(dialog, ["ctrl+a"]);
    await typeInto(dialog, target);
    // the name entry completes in the background and may take the first Enter
    const status = await waitFor(
      "the saved file's path",
      async () => {
        const open = await dialogWindow(s.pid);
        if (open) await typeInto(open, ["Return"]);
        return statusLine(s);
      },
      10_000,
      1000,
    );
    expect(status).toBe(`حُفظ ملف التقويم: ${target}`);
    const read = await run("/usr/bin/python3", [
      "-c",
      "import sys; from icalendar import Calendar; c = Calendar.from_ical(open(sys.argv[1], encoding='utf-8').read()); print(len(c.walk('VEVENT')))",
      target,
    ]);
    expect(Number(read.stdout.trim())).toBe(rows * 5);
    renameSync(target, join(env.work, "out", "month.ics"));
  }, 60_000);

  test("the qibla and the Hijri calendar draw in the program", async () => {
    const { session: s, window } = await startWith({ showNightTimes: true });
    expect(await s.execute<boolean>("return !!document.querySelector('.home .night-line')")).toBe(
      true,
    );
    await run("import", ["-window", window.id, join(env.work, "out", "home-links.png")]);
    await click(s, ".home-links button", "القبلة");
    const figures = await waitFor("the qibla", () =>
      s.execute<string[] | false>(
        `const values = [...document.querySelectorAll('${page} .qibla-value')];
         return values.length === 2 && document.fonts.status === 'loaded' &&
           values.map((v) => v.textContent);`,
      ),
    );
    expect(figures).toEqual(["١٣٦٫١°", "١٬٢٨٧ كم"]);
    await run("import", ["-window", window.id, join(env.work, "out", "qibla.png")]);
    await s.execute(`document.querySelector('${page} [aria-label="رجوع"]').click()`);
    await click(s, ".home-links button", "التقويم الهجري");
    const days = await waitFor("the Hijri month", () =>
      s.execute<number | false>(
        `return document.querySelectorAll('${page} .hijri-grid td:not(.outside)').length || false`,
      ),
    );
    expect(days).toBeGreaterThanOrEqual(29);
    await run("import", ["-window", window.id, join(env.work, "out", "hijri-calendar.png")]);
  }, 60_000);
});
