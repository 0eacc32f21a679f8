// Vowelled text in the real program: verses are drawn from outlines (their marks above the
// letters, not inside them), yet a mouse drag across two verses and Ctrl+C put exactly those
// verses' text on the clipboard. Leaves a screenshot of the reader in the run's out folder.
import { join } from "node:path";
import { afterEach, describe, expect, test } from "vitest";
import { stopEverything } from "./harness/cleanup";
import { run, waitFor } from "./harness/commands";
import { env } from "./harness/env";
import { startShown, type Session } from "./harness/webdriver";
import { typeInto } from "./harness/windows";

afterEach(stopEverything);

async function openSurah(s: Session, number: string): Promise<void> {
  await s.execute("document.getElementById('tab-quran').click()");
  await waitFor("the surah list", () =>
    s.execute<boolean>("return document.querySelectorAll('.quran-row').length === 114"),
  );
  await s.execute(
    `const field = document.querySelector('.quran-search input');
     field.value = arguments[0];
     field.dispatchEvent(new Event('input', { bubbles: true }));`,
    [number],
  );
  await waitFor("the reference card", () =>
    s.execute<boolean>(
      "const c = document.querySelector('.search-results .continue-card'); if (c) c.click(); return !!c",
    ),
  );
}

/** The clipboard's text as another program reads it. */
async function clipboardText(): Promise<string> {
  const read = await run("/usr/bin/python3", [
    "-c",
    "import gi; gi.require_version('Gtk', '3.0'); from gi.repository import Gtk, Gdk;" +
      "t = Gtk.Clipboard.get(Gdk.SELECTION_CLIPBOARD).wait_for_text();" +
      "import sys; sys.stdout.write(t or '')",
  ]);
  return read.stdout;
}

interface Drag {
  from: [number, number];
  to: [number, number];
  texts: string[];
}

describe("vowelled text drawn from outlines", () => {
  test("a mouse drag across two verses copies exactly their text", async () => {
    const { session: s, window } = await startShown();
    await openSurah(s, "١١٢:١");
    await waitFor("verses 1 and 2 drawn", () =>
      s.execute<boolean>(
        "return !!document.querySelector('[data-ayah=\"2\"] p[data-drawn]') && !!document.querySelector('[data-ayah=\"1\"] p[data-drawn]')",
      ),
    );
    // four words (the number kept with the last) drawn as outlines over the invisible text
    const drawn = await s.execute<{ paths: number; fill: string }>(`
      const p = document.querySelector('[data-ayah="1"] p');
      return {
        paths: p.querySelectorAll('svg path').length,
        fill: getComputedStyle(p.querySelector('.glyph-word')).webkitTextFillColor,
      };`);
    expect(drawn).toEqual({ paths: 4, fill: "rgba(0, 0, 0, 0)" });

    // from just inside the start (right end) of verse 1 to past the end of verse 2's last line
    const drag = await s.execute<Drag>(`
      const [first, second] = [1, 2].map((n) => document.querySelector('[data-ayah="' + n + '"] p'));
      const a = first.getBoundingClientRect();
      const b = second.getBoundingClientRect();
      return {
        from: [Math.round(a.right - 1), Math.round(a.top + a.height / 2)],
        to: [Math.round(b.left + 2), Math.round(b.bottom - 10)],
        texts: [first.textContent, second.textContent],
      };`);
    await run("xdotool", [
      "mousemove",
      "--window",
      window.id,
      ...drag.from.map(String),
      "mousedown",
      "1",
      "mousemove",
      "--window",
      window.id,
      String(drag.from[0] - 40),
      String(drag.from[1] + 5),
      "mousemove",
      "--window",
      window.id,
      ...drag.to.map(String),
      "mouseup",
      "1",
    ]);
    await waitFor("a selection in the page", () =>
      s.execute<boolean>("return window.getSelection().toString().length > 0"),
    );
    const shot = join(env.work, "out", "shaped-selection.png");
    await run("import", ["-window", window.id, shot]);
    console.log(`selection screenshot: ${shot}`);

    await typeInto(window.id, ["ctrl+c"]);
    const copied = await waitFor("the copied text on the clipboard", async () => {
      const text = await clipboardText();
      return text.length > 0 ? text : undefined;
    });
    // as from plain text, the copy gives the no-break space before each number as a space
    expect(copied.split("\n").filter((line) => line.trim() !== "")).toEqual(
      drag.texts.map((text) => text.replaceAll("\u00A0", " ")),
    );
    // no verse menu opened by the end of the drag
    expect(await s.execute<number>("return document.querySelectorAll('.verse-menu').length")).toBe(
      0,
    );
  });
});
