// The adhkar in the real program: the morning collection in the Naskh face, the Quran passages'
// pause marks drawn by the Quran face, right to left, nothing cut off, a tap counted. Leaves a
// screenshot in the run's out folder.
import { join } from "node:path";
import { afterEach, describe, expect, test } from "vitest";
import { stopEverything } from "./harness/cleanup";
import { run, waitFor } from "./harness/commands";
import { env } from "./harness/env";
import { startShown } from "./harness/webdriver";

afterEach(stopEverything);

interface CollectionLook {
  cards: number;
  surahFamily: string;
  textFamily: string;
  direction: string;
  overflowing: string[];
  firstCounter: string;
}

const facesLoaded = `
  const loaded = (family) => [...document.fonts].some(
    (f) => f.family.replace(/"/g, '') === family && f.status === 'loaded');
  return loaded('Naskh') && loaded('KFGQPCHafs');`;

describe("adhkar", () => {
  test("the morning collection in its faces, right to left, counting a tap", async () => {
    const { session: s, window } = await startShown();
    await s.execute("document.getElementById('tab-azkar').click()");
    await waitFor("the collections", () =>
      s.execute<boolean>("return document.querySelectorAll('.adhkar-row').length === 4"),
    );
    await s.execute("document.querySelectorAll('.adhkar-row')[1].click()");
    await waitFor("the morning cards in the Naskh and Quran faces", () =>
      s.execute<boolean>(`
        if (document.querySelectorAll('.zikr-card').length !== 17) return false;
        ${facesLoaded}`),
    );
    // a tap on the Throne Verse completes it: its counter turns to the check mark
    await s.execute("document.querySelector('.zikr-card').click()");
    await waitFor("the counted card", () =>
      s.execute<boolean>(
        "return !!document.querySelector('.zikr-card.complete .zikr-counter svg')",
      ),
    );
    const look = await s.execute<CollectionLook>(`
      // the recited surahs first, then the remembrances
      const text = document.querySelectorAll('.zikr-text')[4];
      return {
        cards: document.querySelectorAll('.zikr-card').length,
        surahFamily: getComputedStyle(document.querySelectorAll('.zikr-text')[1]).fontFamily,
        textFamily: getComputedStyle(text).fontFamily,
        direction: getComputedStyle(text).direction,
        overflowing: [...document.querySelectorAll('.adhkar-category *')]
          .filter((el) => el.scrollWidth > el.clientWidth + 1 && getComputedStyle(el).overflowX !== 'visible')
          .map((el) => el.className),
        firstCounter: document.querySelectorAll('.zikr-counter')[1].textContent,
      };`);
    expect(look).toEqual({
      cards: 17,
      surahFamily: expect.stringMatching(/^"?KFGQPCHafs"?, serif$/),
      textFamily: expect.stringMatching(/^"?Naskh"?, "?KFGQPCHafs"?, serif$/),
      direction: "rtl",
      overflowing: [],
      firstCounter: "٣",
    });
    expect(
      await s.execute<string>("return document.querySelector('.adhkar-progress').textContent"),
    ).toBe("١ / ١٧");
    const shot = join(env.work, "out", "adhkar-morning.png");
    await run("import", ["-window", window.id, shot]);
    console.log(`adhkar screenshot: ${shot}`);
  });
});
