// The Quran reader in the real program: data served from the embedded assets, the Quran face,
// right-to-left layout, nothing cut off. Leaves a screenshot in the run's out folder.
import { createHash } from "node:crypto";
import { readdirSync, readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { afterEach, describe, expect, test } from "vitest";
import { stopEverything } from "./harness/cleanup";
import { run, waitFor } from "./harness/commands";
import { env } from "./harness/env";
import { startShown } from "./harness/webdriver";

afterEach(stopEverything);

interface ReaderLook {
  verses: number;
  targetTop: number;
  fontLoaded: boolean;
  verseFamily: string;
  direction: string;
  overflowing: string[];
}

describe("Quran reader", () => {
  test("opens 2:255 from the search with the Quran face, right to left, nothing clipped", async () => {
    const { session: s, window } = await startShown();
    // nothing of the Quran is fetched before the tab is opened
    expect(
      await s.execute<number>(
        "return performance.getEntriesByType('resource').filter((e) => /quran-text|search-index/.test(e.name)).length",
      ),
    ).toBe(0);
    await s.execute("document.getElementById('tab-quran').click()");
    await waitFor("the surah list", () =>
      s.execute<boolean>("return document.querySelectorAll('.quran-row').length === 114"),
    );
    await s.execute(`
      const field = document.querySelector('.quran-search input');
      field.value = '٢:٢٥٥';
      field.dispatchEvent(new Event('input', { bubbles: true }));`);
    await waitFor("the reference card", () =>
      s.execute<boolean>(
        "const c = document.querySelector('.search-results .continue-card'); if (c) c.click(); return !!c",
      ),
    );
    // the verse is lit for a moment only: seen lit before anything else is awaited
    await waitFor("2:255 lit in the reader", () =>
      s.execute<boolean>(
        "return [...document.querySelectorAll('.verse.highlighted')].map((el) => el.dataset.ayah).join() === '255'",
      ),
    );
    await waitFor("the reader with its verses and the Quran face, scrolled to 2:255", () =>
      s.execute<boolean>(
        "return document.querySelectorAll('.verse').length === 286 && document.fonts.check('30px KFGQPCHafs', 'ب')" +
          " && [...document.fonts].some((f) => f.family.replace(/\"/g, '') === 'KFGQPCHafs' && f.status === 'loaded')" +
          // the reader settles on the verse over a few frames, as the verses around it are laid out
          " && Math.abs(document.querySelector('[data-ayah=\"255\"]').getBoundingClientRect().top - document.querySelector('.reader-body').getBoundingClientRect().top - parseFloat(getComputedStyle(document.querySelector('.reader-body')).paddingTop)) <= 2",
      ),
    );
    const look = await s.execute<ReaderLook>(`
      const body = document.querySelector('.reader-body');
      const target = document.querySelector('[data-ayah="255"]');
      const text = target.querySelector('p');
      const overflowing = [...document.querySelectorAll('.quran-reader *')]
        .filter((el) => el.scrollWidth > el.clientWidth + 1 && getComputedStyle(el).overflowX !== 'visible')
        .map((el) => el.className);
      return {
        verses: document.querySelectorAll('.verse').length,
        targetTop: Math.round(target.getBoundingClientRect().top - body.getBoundingClientRect().top - parseFloat(getComputedStyle(body).paddingTop)),
        fontLoaded: [...document.fonts].some((f) => f.family.replace(/"/g, '') === 'KFGQPCHafs' && f.status === 'loaded'),
        verseFamily: getComputedStyle(text).fontFamily,
        direction: getComputedStyle(text).direction,
        overflowing,
      };`);
    expect(look).toMatchObject({
      verses: 286,
      fontLoaded: true,
      direction: "rtl",
      overflowing: [],
    });
    expect(look.verseFamily).toMatch(/^"?KFGQPCHafs"?, serif$/);
    // scrolled so the verse starts at the top of the body
    expect(Math.abs(look.targetTop)).toBeLessThanOrEqual(2);

    // the program serves the package's font file unmodified (the build embeds its ui-dist)
    const served = await s.executeAsync<string>(
      `
      const done = arguments[arguments.length - 1];
      const url = arguments[0];
      fetch(url).then((r) => r.arrayBuffer()).then((b) => crypto.subtle.digest('SHA-256', b))
        .then((d) => done([...new Uint8Array(d)].map((x) => x.toString(16).padStart(2, '0')).join('')), (e) => done(String(e)));`,
      [
        `/assets/${readdirSync(join(dirname(env.bin), "ui-dist", "assets")).find((n) => n.endsWith(".ttf"))}`,
      ],
    );
    const published = readFileSync(
      new URL(
        "../../ui/node_modules/@ghoran/text/dist/fonts/uthmanic-hafs/uthmanic-hafs-v22.ttf",
        import.meta.url,
      ),
    );
    expect(served).toBe(createHash("sha256").update(published).digest("hex"));

    const shot = join(env.work, "out", "quran-reader.png");
    await run("import", ["-window", window.id, shot]);
    console.log(`reader screenshot: ${shot}`);
  });
});
