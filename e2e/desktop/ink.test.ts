// The program's drawing of Arabic text against HarfBuzz's own renderer: verses, the first morning
// adhkar card, the player bar and a home-screen line, each word drawn by the real program and by
// hb-view with the same font file and size; no line may miss more than 1 % of its ink.
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { beforeAll, describe, expect, test } from "vitest";
import {
  INK_SETTINGS,
  INK_TEXTS,
  INTERFACE_TEXTS,
  inkFonts,
  inkSummary,
  linesOverTolerance,
  measureFixtures,
} from "../ink/fixtures.mjs";
import type { InkPage, LineInk } from "../ink/ink.mjs";
import { SETTINGS_KEY } from "../../ui/app/models/settings";
import { stopEverything } from "./harness/cleanup";
import { run } from "./harness/commands";
import { env } from "./harness/env";
import { startShown } from "./harness/webdriver";
import { CAIRO } from "./stored_city";

let figures: Record<string, LineInk[]>;

beforeAll(async () => {
  const { session: s, window } = await startShown();
  await s.execute("localStorage.setItem(arguments[0], arguments[1])", [
    SETTINGS_KEY,
    JSON.stringify({ location: CAIRO, ...INK_SETTINGS }),
  ]);
  await s.navigate(await s.execute<string>("return location.href"));
  let shots = 0;
  const page: InkPage = {
    run: (script, args) => s.execute(script, args as never[]),
    settle: () =>
      s.executeAsync(
        "const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => done()))",
      ),
    // X's picture of the window, which the page fills
    screenshot: async () => {
      const file = join(env.work, "out", `ink-${shots++}.png`);
      await run("import", ["-window", window.id, file]);
      return file;
    },
  };
  try {
    figures = await measureFixtures(page, inkFonts());
    writeFileSync(join(env.work, "out", "ink.json"), JSON.stringify(figures));
    console.log(inkSummary(figures).join("\n"));
  } finally {
    // the run's cases share one profile: leave no city behind for a first-run case
    await s.execute("localStorage.removeItem(arguments[0])", [SETTINGS_KEY]);
    await stopEverything();
  }
}, 300_000);

const within = (names: string[]) => Object.fromEntries(names.map((name) => [name, []]));

describe("ink against hb-view, at most 1 % per line", () => {
  test("the interface's own texts", () => {
    const measured = Object.entries(figures).filter(([, lines]) => lines.length > 0);
    expect(measured.map(([name]) => name)).toEqual(INK_TEXTS);
    expect(linesOverTolerance(figures, INTERFACE_TEXTS)).toEqual(within(INTERFACE_TEXTS));
  });

  // The web view draws a run's glyphs at its leftmost glyph's vertical offset, so vowelled text
  // left to it loses its marks; the verses and the adhkar are drawn from the shaper's outlines.
  test("the verses and the first morning adhkar card", () => {
    const vowelled = INK_TEXTS.filter((name) => !INTERFACE_TEXTS.includes(name));
    expect(linesOverTolerance(figures, vowelled)).toEqual(within(vowelled));
  });
});
