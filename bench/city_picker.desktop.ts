// The city picker in the real program: the press of the city button to its first list on
// screen, to the world's places read and searchable, one keystroke (the input event to the list
// redrawn), and the search alone over the catalogue and every place (city_picker_page.ts run in
// the page), all in the web view's own script engine. Runs inside the desktop harness:
//   E2E_BENCH=1 e2e/desktop/run city_picker
import { buildSync } from "esbuild";
import { afterEach, test } from "vitest";
import { stopEverything } from "../e2e/desktop/harness/cleanup";
import { waitFor } from "../e2e/desktop/harness/commands";
import { Session } from "../e2e/desktop/harness/webdriver";
import { TYPED_QUERIES } from "./typed_queries";
import { medianOf, msFigure } from "./timing";

const RUNS = 5;
const ROUNDS = 5;

afterEach(stopEverything);

const figure = (values: number[]) => msFigure(values, 1);

const TYPED = TYPED_QUERIES;

const PAGE_SCRIPT = buildSync({
  entryPoints: [new URL("city_picker_page.ts", import.meta.url).pathname],
  bundle: true,
  format: "iife",
  write: false,
  target: "es2022",
}).outputFiles[0].text;

test("city picker: open, places read, keystroke", async () => {
  const searchAlone: number[] = [];
  const worstPrefix: number[] = [];
  const indexing: number[] = [];
  const firstList: number[] = [];
  const placesReady: number[] = [];
  const keystrokes: number[] = [];
  for (let run = 0; run < RUNS; run++) {
    const session = await Session.start([]);
    await waitFor("the home screen", () =>
      session.execute<boolean>("return !!document.querySelector('.city-button')"),
    );
    const opened = await session.executeAsync<number>(
      `const done = arguments[arguments.length - 1];
       const start = performance.now();
       document.querySelector(".city-button").click();
       const look = () => document.querySelector(".city-row")
         ? done(performance.now() - start) : requestAnimationFrame(look);
       requestAnimationFrame(look);`,
    );
    firstList.push(opened);
    // the places are searchable once a place outside the catalogue is found
    const ready = await session.executeAsync<number>(
      `const done = arguments[arguments.length - 1];
       const start = performance.now();
       const input = document.querySelector(".city-search");
       const look = () => {
         input.value = "Reykjav";
         input.dispatchEvent(new Event("input", { bubbles: true }));
         setTimeout(() => [...document.querySelectorAll(".city-name")]
           .some((n) => n.textContent === "Reykjavík") ? done(performance.now() - start) : look(), 5);
       };
       look();`,
    );
    placesReady.push(opened + ready);
    const times = await session.executeAsync<number[]>(
      `const [typed, rounds, done] = arguments;
       const input = document.querySelector(".city-search");
       const times = [];
       let i = 0;
       const step = () => {
         if (i === typed.length * rounds) return done(times);
         const start = performance.now();
         input.value = typed[i++ % typed.length];
         input.dispatchEvent(new Event("input", { bubbles: true }));
         // the list is redrawn in the task after the event; measured when it is done
         setTimeout(() => { times.push(performance.now() - start); setTimeout(step, 0); }, 0);
       };
       step();`,
      [TYPED, ROUNDS],
    );
    keystrokes.push(...times);
    const alone = await session.executeAsync<{
      loaded: number;
      perKeystroke: number[];
      worst: number;
    }>(
      `${PAGE_SCRIPT}
       const [typed, done] = arguments;
       // the places file's hashed name, as the page's scripts name it (the loader is a chunk
       // that the page's own script names)
       const script = [...document.scripts].find((s) => s.src).src;
       const find = (url, pattern) => fetch(url).then((r) => r.text())
         .then((code) => new URL(pattern.exec(code)[0], url).href);
       find(script, /[.][/]world_places-[^"'\x60]*[.]js/)
         .then((chunk) => find(chunk, /[^"'\x60]*world-places-[^"'\x60]*[.]txt/))
         .then((url) => {
         return window.__timePlaceSearch(url, typed, 20);
       }).then(done, (e) => done({ error: String(e) }));`,
      [TYPED],
    );
    if ("error" in alone) throw new Error(String(alone.error));
    indexing.push(alone.loaded);
    searchAlone.push(...alone.perKeystroke);
    worstPrefix.push(alone.worst);
    await session.end();
    await stopEverything();
  }
  console.log(`city button to the first list (163 cities): ${figure(firstList)}`);
  console.log(`city button to the world's places searchable: ${figure(placesReady)}`);
  console.log(`places file fetched, read and indexed in the page: ${figure(indexing)}`);
  console.log(
    `searchPlaces alone per keystroke: ${medianOf(searchAlone).toFixed(3)} ms median of ${searchAlone.length} batches; ` +
      `slowest short prefix ${medianOf(worstPrefix).toFixed(2)} ms median`,
  );
  console.log(
    `keystroke to the list redrawn (${TYPED.length} prefixes × ${ROUNDS} × ${RUNS} runs): ` +
      `${medianOf(keystrokes).toFixed(2)} ms median, 90th ${[...keystrokes].sort((a, b) => a - b)[Math.floor(keystrokes.length * 0.9)].toFixed(2)} ms`,
  );
}, 300_000);
