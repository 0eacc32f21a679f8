// The credits page in the real program: opened from the settings row, its sections in order,
// right to left, nothing cut off. Leaves a screenshot in the run's out folder.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { afterEach, describe, expect, test } from "vitest";
import { stopEverything } from "./harness/cleanup";
import { run, waitFor } from "./harness/commands";
import { env } from "./harness/env";
import { startShown } from "./harness/webdriver";

const shipped = JSON.parse(
  readFileSync(join(import.meta.dirname, "../../resources/adhan/catalogue.json"), "utf8"),
).items.length;

afterEach(stopEverything);

interface CreditsLook {
  headings: string[];
  direction: string;
  overflowing: string[];
  adhanRows: number;
}

describe("credits", () => {
  test("open from the settings, in order, right to left, nothing cut off", async () => {
    const { session: s, window } = await startShown();
    const page = "#panel-times > .stack-page:not([hidden])";
    await waitFor("the home screen", () =>
      s.execute<boolean>("return !!document.querySelector('.home')"),
    );
    await s.execute("document.querySelector('[aria-label=\"الإعدادات\"]').click()");
    // the settings page's code is fetched at its first opening
    const creditsRow = `[...document.querySelectorAll('${page} button.row')]
      .find((b) => b.textContent.includes('الحقوق والمصادر'))`;
    await waitFor("the settings page", () => s.execute<boolean>(`return !!${creditsRow}`));
    await s.execute(`${creditsRow}.click();`);
    await waitFor("the credits page", () =>
      s.execute<boolean>(
        `return !!document.querySelector('${page} .credits') && document.fonts.status === 'loaded'`,
      ),
    );
    // the version is the core's answer, shown when it comes
    await waitFor("the running version on the credits page", () =>
      s.execute<boolean>(`return !!document.querySelector('${page} .credits-version')`),
    );
    const look = await s.execute<CreditsLook>(`
      const root = document.querySelector('${page}');
      return {
        headings: [...root.querySelectorAll('h1, h2')].map((h) => h.textContent),
        direction: getComputedStyle(root.querySelector('.credit-row')).direction,
        overflowing: [root, ...root.querySelectorAll('*')]
          .filter((el) => el.scrollWidth > el.clientWidth + 1 && getComputedStyle(el).overflowX !== 'visible')
          .map((el) => el.className || el.tagName),
        adhanRows: root.querySelectorAll('section:nth-of-type(2) .credit-row').length,
        version: root.querySelector('.credits-version')?.textContent ?? null,
      };`);
    expect(look).toEqual({
      headings: [
        "الحقوق والمصادر",
        "المصحف الشريف (النص لا يُعدَّل إطلاقاً)",
        "أصوات الأذان (Wikimedia Commons)",
        "المكتبات والخطوط",
      ],
      direction: "rtl",
      overflowing: [],
      adhanRows: shipped,
      // the running program's version, in the default Arabic-Indic digits
      version: expect.stringMatching(/^نورفيا، الإصدار [٠-٩]+\.[٠-٩]+\.[٠-٩]+$/),
    });
    const shot = join(env.work, "out", "credits.png");
    await run("import", ["-window", window.id, shot]);
    console.log(`credits screenshot: ${shot}`);
  });
});
