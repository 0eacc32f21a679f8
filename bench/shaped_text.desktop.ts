// Vowelled text drawn from outlines against plain text, in the real program, each page fresh:
// surah 2 from the click on its row to the first painted frame with its first verses drawn;
// the web process's PSS with the surah open, and after scrolling through it and 10 s; frame
// intervals while scrolling it steadily; the search «ال» to the first frame with its shown
// results drawn. Plain text is the same page at `?text=plain`. Runs inside the desktop harness:
//   E2E_BENCH=1 e2e/desktop/run shaped_text
// E2E_BENCH_MODES lists the pages measured (default `plain,outlines`); `outlines@<program>` runs
// another build's program, so two builds are compared in one run; E2E_BENCH_RUNS the programs
// started per page (5).
import { readFileSync } from "node:fs";
import { afterEach, test } from "vitest";
import { stopEverything } from "../e2e/desktop/harness/cleanup";
import { waitFor } from "../e2e/desktop/harness/commands";
import { webProcessOf } from "../e2e/desktop/harness/processes";
import { Session } from "../e2e/desktop/harness/webdriver";
import { medianOf } from "./timing";

const RUNS = Number(process.env.E2E_BENCH_RUNS ?? 5);

afterEach(stopEverything);

const figure = (values: number[]) =>
  `${medianOf(values).toFixed(0)} (${Math.min(...values).toFixed(0)}–${Math.max(...values).toFixed(0)})`;

const rollupMiB = (pid: number, field: "Pss" | "Private_Dirty") =>
  Number(
    new RegExp(`^${field}:\\s+(\\d+) kB`, "m").exec(
      readFileSync(`/proc/${pid}/smaps_rollup`, "utf8"),
    )![1],
  ) / 1024;
const pssMiB = (pid: number) => rollupMiB(pid, "Pss");

// In the page: a promise of the time from `start` to the first frame painted once `ready()`.
const FRAME_AFTER = `
  const frameAfter = (start, ready) => new Promise((done) => {
    const check = () => requestAnimationFrame(() =>
      ready() ? requestAnimationFrame(() => done(performance.now() - start)) : check());
    check();
  });`;

interface Run {
  open: number;
  pssOpen: number;
  pssScrolled: number;
  /** The web process's own memory, which other programs' sharing of the web view's code leaves alone. */
  privateScrolled: number;
  pssCollected: number;
  frames: { median: number; max: number };
  search: number;
}

async function oneRun(modeAt: string): Promise<Run> {
  const [mode, binary] = modeAt.split("@");
  const plain = mode === "plain";
  const s = binary ? await Session.start([], binary, binary) : await Session.start();
  const web = await waitFor("the web process", () => webProcessOf(s.pid));
  if (mode !== "outlines") {
    const href = await s.execute<string>("return location.href");
    await s.navigate(href.replace(/[?#].*$/, "") + "?text=" + mode);
  }
  const surahList = (what: string) =>
    waitFor(what, () =>
      s.execute<boolean>("return document.querySelectorAll('.quran-row').length === 114"),
    );
  const typeInSearch = (text: string) =>
    s.execute(
      `const f = document.querySelector('.quran-search input'); f.value = '${text}'; f.dispatchEvent(new Event('input', { bubbles: true }));`,
    );
  // the page may still be starting after its address changed
  await waitFor("the Quran tab", () =>
    s.execute<boolean>(
      "const tab = document.getElementById('tab-quran'); if (tab) tab.click(); return !!tab",
    ),
  );
  await surahList("the surah list");
  // the faces and the shaper are loaded by a first look at a verse, as they would be by then
  await typeInSearch("١١٢:١");
  await waitFor("the reference card", () =>
    s.execute<boolean>(
      "const c = document.querySelector('.search-results .continue-card'); if (c) c.click(); return !!c",
    ),
  );
  const drawnOrPlain = plain
    ? "document.querySelector('[data-ayah=\"1\"] p')"
    : "document.querySelector('[data-ayah=\"1\"] p[data-drawn]')";
  await waitFor("surah 112 drawn", () => s.execute<boolean>(`return !!${drawnOrPlain}`));
  await s.execute("document.querySelector('.reader-head button').click()");
  await surahList("the library again");
  await typeInSearch("");
  await surahList("the surah list");

  const open = await s.executeAsync<number>(
    `const done = arguments[arguments.length - 1]; ${FRAME_AFTER}
     const start = performance.now();
     document.querySelectorAll('.quran-row')[1].click();
     frameAfter(start, () => document.querySelectorAll('.verse').length === 286 && !!${drawnOrPlain}).then(done);`,
  );
  const pssOpen = pssMiB(web);
  const frames = await s.executeAsync<{ median: number; max: number }>(
    `const done = arguments[arguments.length - 1];
     const body = document.querySelector('.reader-body');
     const times = [];
     const step = () => requestAnimationFrame((t) => {
       times.push(t);
       body.scrollTop += 60;
       if (body.scrollTop + body.clientHeight < body.scrollHeight - 2) step();
       else {
         const gaps = times.slice(1).map((t, i) => t - times[i]).sort((a, b) => a - b);
         done({ median: gaps[gaps.length >> 1], max: gaps[gaps.length - 1] });
       }
     });
     step();`,
  );
  await new Promise((r) => setTimeout(r, 10_000));
  const pssScrolled = pssMiB(web);
  const privateScrolled = rollupMiB(web, "Private_Dirty");
  // what of it a full collection gives back: short-lived buffers make the engine run one
  await s.execute("for (let i = 0; i < 300; i++) new Uint8Array(4 << 20)[i] = 1;");
  await new Promise((r) => setTimeout(r, 2_000));
  const pssCollected = pssMiB(web);

  await s.execute("document.querySelector('.reader-head button').click()");
  await waitFor("the library again", () =>
    s.execute<boolean>("return !!document.querySelector('.quran-search input')"),
  );
  const hit = plain
    ? "document.querySelector('.verse-hit-text')"
    : "document.querySelector('.verse-hit-text[data-drawn]')";
  const search = await s.executeAsync<number>(
    `const done = arguments[arguments.length - 1]; ${FRAME_AFTER}
     const field = document.querySelector('.quran-search input');
     field.value = 'ال';
     field.dispatchEvent(new Event('input', { bubbles: true }));
     // the query settles one task after the keystroke
     setTimeout(() => frameAfter(performance.now(), () => !!${hit}).then(done), 0);`,
  );
  await s.end();
  return { open, pssOpen, pssScrolled, privateScrolled, pssCollected, frames, search };
}

test(
  "vowelled text drawn from outlines against plain text",
  async () => {
    const modes = (process.env.E2E_BENCH_MODES ?? "plain,outlines").split(",");
    const runs: Record<string, Run[]> = Object.fromEntries(modes.map((m) => [m, []]));
    for (let i = 0; i < RUNS; i++) {
      for (const mode of modes) runs[mode].push(await oneRun(mode));
      await stopEverything();
    }
    for (const [name, list] of Object.entries(runs)) {
      console.log(
        `${name}: surah 2 to its first frame ${figure(list.map((r) => r.open))} ms; ` +
          `PSS open ${figure(list.map((r) => r.pssOpen))} MiB, scrolled + 10 s ${figure(list.map((r) => r.pssScrolled))} MiB ` +
          `(private dirty ${figure(list.map((r) => r.privateScrolled))} MiB), ` +
          `after a full collection ${figure(list.map((r) => r.pssCollected))} MiB; ` +
          `scroll frames median ${figure(list.map((r) => r.frames.median))} ms, worst ${figure(list.map((r) => r.frames.max))} ms; ` +
          `search «ال» drawn ${figure(list.map((r) => r.search))} ms`,
      );
    }
  },
  30 * 60_000,
);
