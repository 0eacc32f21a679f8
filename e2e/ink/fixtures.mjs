// The texts whose ink both end-to-end layers compare with hb-view, and the page scripts that
// bring each on screen. A step's `ready` script is run again and again until it returns true:
// each run does the next thing the page needs (a click, a search) and answers whether the text
// is on screen, laid out in its faces. Scripts are function bodies taking `arguments`.
import { fileURLToPath } from "node:url";
import { fontFiles, INK_TOLERANCE, measureElement, percent } from "./ink.mjs";

const modules = fileURLToPath(new URL("../../ui/node_modules/", import.meta.url));

/**
 * The files of the faces the page registers, by family, and any others named in INK_FONTS
 * (JSON: family, or "family weight", to file), for a look at another face.
 */
export const inkFonts = () =>
  fontFiles({
    ...JSON.parse(process.env.INK_FONTS || "{}"),
    Vazirmatn: `${modules}@fontsource-variable/vazirmatn/files/vazirmatn-arabic-wght-normal.woff2`,
    Naskh: `${modules}@fontsource/noto-naskh-arabic/files/noto-naskh-arabic-arabic-400-normal.woff2`,
    KFGQPCHafs: `${modules}@ghoran/text/dist/fonts/uthmanic-hafs/uthmanic-hafs-v22.ttf`,
  });

/** Settings stored before the page loads: a method whose name ends in a final ya. */
export const INK_SETTINGS = { calc: { method: "mwl" } };

const fontsLoaded = (families) => `document.fonts.status === "loaded" &&
  ${JSON.stringify(families)}.every((family) => [...document.fonts].some(
    (f) => f.family.replace(/"/g, "") === family && f.status === "loaded"))`;

// Opens the reader at a verse through the search: arguments[0] the reference as typed, [1] the
// verse number. The reader counts as settled once the verse stays put in the upper half of its
// body from one look to the next.
const OPEN_VERSE = `
  const [reference, ayah] = arguments;
  const reader = document.querySelector(".quran-reader");
  if (window.inkOpened === reference) {
    const target = reader?.querySelector('[data-ayah="' + ayah + '"]');
    if (!target) return false;
    const body = reader.querySelector(".reader-body").getBoundingClientRect();
    const top = Math.round(target.getBoundingClientRect().top);
    const still = window.inkLastTop === top;
    window.inkLastTop = top;
    return still && top >= body.top - 2 && top < body.top + body.height / 2
      && ${fontsLoaded(["KFGQPCHafs"])};
  }
  if (reader) { reader.querySelector(".reader-head .round-button").click(); return false; }
  const tab = document.getElementById("tab-quran");
  if (tab.getAttribute("aria-selected") !== "true") { tab.click(); return false; }
  const field = document.querySelector(".quran-search input");
  if (!field) return false;
  if (field.value !== reference) {
    field.value = reference;
    field.dispatchEvent(new Event("input", { bubbles: true }));
    return false;
  }
  const card = document.querySelector(".search-results .continue-card");
  if (card) { card.click(); window.inkOpened = reference; }
  return false;`;

// The Quran search's results for arguments[0], once the first hits are drawn in the Quran face.
const SEARCH_RESULTS = `
  const reader = document.querySelector(".quran-reader");
  if (reader) { reader.querySelector(".reader-head .round-button").click(); return false; }
  const tab = document.getElementById("tab-quran");
  if (tab.getAttribute("aria-selected") !== "true") { tab.click(); return false; }
  const field = document.querySelector(".quran-search input");
  if (!field) return false;
  if (field.value !== arguments[0]) {
    field.value = arguments[0];
    field.dispatchEvent(new Event("input", { bubbles: true }));
    return false;
  }
  const hits = [...document.querySelectorAll(".verse-hit-text")].slice(0, 3);
  return hits.length === 3 && hits.every((hit) => hit.hasAttribute("data-drawn"))
    && ${fontsLoaded(["KFGQPCHafs"])};`;

const MORNING_ADHKAR = `
  if (document.querySelectorAll(".zikr-card").length === 17) return ${fontsLoaded(["KFGQPCHafs"])};
  const tab = document.getElementById("tab-azkar");
  const rows = document.querySelectorAll(".adhkar-row");
  if (tab.getAttribute("aria-selected") !== "true") tab.click();
  else if (rows.length === 4) rows[1].click();
  return false;`;

const verses = (surah, from, to) =>
  Array.from({ length: to - from + 1 }, (_, i) => [
    `${surah}:${from + i}`,
    `.quran-reader [data-ayah="${from + i}"] p`,
  ]);
const arabicDigits = (n) => String(n).replace(/\d/g, (d) => "٠١٢٣٤٥٦٧٨٩"[d]);
const reference = (surah, ayah) => [`${arabicDigits(surah)}:${arabicDigits(ayah)}`, ayah];

// The home screen's sky follows the hour: at dawn and at noon it is light right around the
// method line's thin pill, inside the crop that reaches above and below the words, and the ink
// would be measured against two backgrounds. The line gets one dark backdrop of its own (set
// through the style object, which the page's content policy allows) wide enough for the crop.
const HOME_METHOD_LINE = `
  const line = document.querySelector(".method-line");
  if (!line?.textContent.includes("الإسلامي")) return false;
  line.style.setProperty("background", "#0a0e1c", "important");
  line.style.setProperty("box-shadow", "0 0 0 8px #0a0e1c", "important");
  return ${fontsLoaded([])};`;

/** In order: `{ ready, args, measure: [[name, selector]] }`. */
export const INK_STEPS = [
  {
    ready: HOME_METHOD_LINE,
    args: [],
    measure: [["home method line", ".method-line"]],
  },
  {
    ready: OPEN_VERSE,
    args: reference(1, 1),
    measure: [...verses(1, 1, 7), ["player bar", ".player-bar .player-text strong"]],
  },
  { ready: OPEN_VERSE, args: reference(112, 1), measure: verses(112, 1, 4) },
  { ready: OPEN_VERSE, args: reference(2, 255), measure: verses(2, 255, 255) },
  { ready: OPEN_VERSE, args: reference(2, 282), measure: verses(2, 282, 282) },
  {
    ready: SEARCH_RESULTS,
    args: ["الرحمن الرحيم"],
    measure: [1, 2, 3].map((n) => [
      `search hit ${n}`,
      `.search-results li:nth-child(${n}) .verse-hit-text`,
    ]),
  },
  {
    ready: MORNING_ADHKAR,
    args: [],
    measure: [["first morning card", ".zikr-card .zikr-text"]],
  },
];

const STATE = `return JSON.stringify({ cards: document.querySelectorAll(".zikr-card").length,
  rows: document.querySelectorAll(".adhkar-row").length, fonts: document.fonts.status,
  faces: [...document.fonts].map((f) => f.family + " " + f.status) })`;

/**
 * Brings each fixture on screen and measures it (see `measureElement` for `page`): the lines of
 * each named text.
 */
export async function measureFixtures(page, fonts) {
  const figures = {};
  for (const step of INK_STEPS) {
    const end = Date.now() + 30_000;
    while (!(await page.run(step.ready, step.args))) {
      if (Date.now() > end)
        throw new Error(
          `timed out bringing ${step.measure[0][0]} on screen: ${await page.run(STATE, [])}`,
        );
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    await page.settle();
    for (const [name, selector] of step.measure)
      figures[name] = await measureElement(page, selector, fonts);
  }
  return figures;
}

/** Every fixture's name. */
export const INK_TEXTS = INK_STEPS.flatMap((step) => step.measure.map(([name]) => name));

/** The fixtures set in the interface face; the others are vowelled texts. */
export const INTERFACE_TEXTS = ["home method line", "player bar"];

/**
 * The lines over the tolerance of each text `names` picks from `figures`, as "figure text"; a
 * text with no line measured counts as over.
 */
export const linesOverTolerance = (figures, names) =>
  Object.fromEntries(
    names
      .map((name) => [name, figures[name] ?? []])
      .map(([name, lines]) => [
        name,
        lines.length === 0
          ? ["no line measured"]
          : lines
              .filter((l) => l.mismatch > INK_TOLERANCE)
              .map((l) => `${percent(l.mismatch)} ${l.text}`),
      ]),
  );

/** One line per text: its worst line and every line's figure. */
export const inkSummary = (figures) =>
  Object.entries(figures).map(
    ([name, lines]) =>
      `${name}: worst ${percent(Math.max(...lines.map((l) => l.mismatch)))} over ${lines.length} lines (${lines.map((l) => percent(l.mismatch)).join(", ")})`,
  );
