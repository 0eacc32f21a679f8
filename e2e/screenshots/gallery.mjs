// The gallery's scenes: every screen and state the interface has, brought on screen by page
// scripts and photographed, the same in the desktop program and in a browser. A step's script
// is run again and again until it returns true: each run does the next thing the page needs (a
// click, a search) and answers whether the state is on screen. Scripts are function bodies;
// `arguments[0]` is the step's argument. A driver (desktop or browser) gives `until(script,
// arg, what)`, `shot(name)`, `restart(settings)` (the page reloaded with those settings stored)
// and `has(feature)` for what only one of them can show.

// Makkah is the saved location the scenes start from; Cairo, a place away from it, gives the
// qibla's compass a direction to show.
import { CAIRO, MAKKAH } from "./places.mjs";

export { MAKKAH };

/** The release notes the update on offer carries. */
export const UPDATE_NOTES = "مواقيت أدق في المدن الشمالية، وتحميل السور أسرع.";

export const SETTINGS_KEY = "noorvia-desktop-settings";
export const QURAN_KEY = "noorvia-desktop-quran";

// Helpers every script starts with. `settled(el)` is true once an element has stayed at the
// same place for two looks in a row, so a scroll or a layout that moves it has come to rest.
const PRELUDE = `
  const $ = (s, root = document) => root.querySelector(s);
  const $$ = (s, root = document) => [...root.querySelectorAll(s)];
  const page = () => $(".tab-panel:not([hidden]) .stack-page:not([hidden])") ?? $(".tab-panel:not([hidden])");
  const byText = (s, text, root = document) => $$(s, root).find((e) => e.textContent.trim() === text);
  const press = (el) => (el ? (el.click(), false) : false);
  const fontsReady = () => document.fonts.status === "loaded";
  const settled = (el) => {
    if (!el) return false;
    const box = el.getBoundingClientRect();
    const where = Math.round(box.top) + "," + Math.round(box.left) + "," + Math.round(box.height);
    const still = window.galleryLast === where;
    window.galleryLast = where;
    return still && fontsReady();
  };
  // every vowelled word on screen has its outline drawn
  const outlinesDrawn = (root = document) => $$(".glyph-word", root).every((word) => {
    const box = word.getBoundingClientRect();
    const seen = box.bottom > 0 && box.top < innerHeight && box.width > 0;
    return !seen || !!word.querySelector("path")?.getAttribute("d");
  });
  const tab = (id) => {
    const t = document.getElementById("tab-" + id);
    if (!t) return false;
    if (t.getAttribute("aria-selected") !== "true") { t.click(); return false; }
    return true;
  };
`;
const step = (body) => PRELUDE + body;

// The Quran reader opened at a verse through the search: arguments[0] is [reference, ayah].
const OPEN_VERSE = step(`
  const [reference, ayah] = arguments[0];
  if (!tab("quran")) return false;
  const reader = $(".quran-reader");
  if (reader) {
    const verse = $('[data-ayah="' + ayah + '"]', reader);
    return !!verse && !$(".verse.highlighted:not(.marked)") && settled(verse) && outlinesDrawn(verse);
  }
  const field = $(".quran-search input");
  if (!field) return false;
  if (field.value !== reference) {
    field.value = reference;
    field.dispatchEvent(new Event("input", { bubbles: true }));
    return false;
  }
  return press($(".search-results .continue-card"));`);

const SEARCH = step(`
  if (!tab("quran")) return false;
  if ($(".quran-reader")) return press($(".reader-head .round-button"));
  const field = $(".quran-search input");
  if (!field) return false;
  if (field.value !== arguments[0]) {
    field.value = arguments[0];
    field.dispatchEvent(new Event("input", { bubbles: true }));
    return false;
  }
  const hits = $$(".search-results .verse-hit");
  return hits.length > 0 && outlinesDrawn($(".search-results")) && settled(hits[0]);`);

// Back to the root of the tab arguments[0], then the page that a button of arguments[1] opens.
const OPEN_PAGE = step(`
  const [id, button, ready] = arguments[0];
  if (!tab(id)) return false;
  const shown = page();
  if (ready && $(ready, shown)) return settled($(ready, shown)) && outlinesDrawn(shown);
  const back = $('.round-button[aria-label="رجوع"]', shown);
  if (back && !(button && byText("button", button, shown))) return press(back);
  if (!button) return settled(shown.firstElementChild);
  return press(byText("button", button, shown) ?? $$("button", shown).find((b) => b.getAttribute("aria-label") === button));`);

const open = (id, button, ready) => ({
  script: OPEN_PAGE,
  arg: [id, button ?? null, ready ?? null],
});

// Scrolls the shown page so the section titled arguments[0] is at its top.
const SECTION = step(`
  const title = byText(".section-title", arguments[0], page());
  if (!title) return false;
  if (window.gallerySection !== arguments[0]) {
    title.scrollIntoView({ block: "start" });
    window.gallerySection = arguments[0];
    return false;
  }
  return settled(title);`);

const section = (title) => ({ script: SECTION, arg: title });

// Opens the drop-down list of the settings row labelled arguments[0].
const LIST_OPEN = step(`
  const row = $$(".settings .row", page()).find((r) => $(".row-label", r)?.textContent.startsWith(arguments[0]));
  const button = row && $(".list-box-button", row);
  if (!button) return false;
  if (button.getAttribute("aria-expanded") !== "true") {
    button.scrollIntoView({ block: "center" });
    return press(button);
  }
  return settled($(".list-box-list", row));`);

const VERSE_MENU = step(`
  const verse = $('[data-ayah="' + arguments[0] + '"]');
  if (!verse) return false;
  const menu = $(".verse-menu", verse);
  if (!menu) return press(verse);
  return settled(menu);`);

const VERSE_ACTION = step(`
  const [ayah, label, ready] = arguments[0];
  const verse = $('[data-ayah="' + ayah + '"]');
  if (!verse) return false;
  if ($(ready)) return settled($(ready));
  const menu = $(".verse-menu", verse);
  if (!menu) return press(verse);
  return press($$("button", menu).find((b) => b.textContent.trim() === label));`);

const verseAction = (ayah, label, ready) => ({ script: VERSE_ACTION, arg: [ayah, label, ready] });

const ADHKAR = step(`
  const [title, ready] = arguments[0];
  if (!tab("azkar")) return false;
  const shown = page();
  const heading = $("h1", shown)?.textContent.trim();
  if (heading === title) return $$(ready, shown).length > 0 && outlinesDrawn(shown) && settled($(ready, shown));
  const back = $('.round-button[aria-label="رجوع"]', shown);
  if (back) return press(back);
  return press($$(".adhkar-row", shown).find((r) => $("strong", r)?.textContent.trim() === title));`);

const adhkar = (title, ready = ".zikr-card") => ({ script: ADHKAR, arg: [title, ready] });

const SCROLL_TO_TEXT = step(`
  const [selector, text] = arguments[0];
  // compared without vowel marks, which a text may write in either order
  const bare = (t) => t.replace(/[\u064B-\u065F\u0670\u06D6-\u06ED]/g, "");
  const target = $$(selector, page()).find((e) => bare(e.textContent).includes(bare(text)));
  if (!target) return false;
  if (window.galleryScrolled !== text) {
    target.scrollIntoView({ block: "start" });
    window.galleryScrolled = text;
    return false;
  }
  return settled(target) && outlinesDrawn(page());`);

const CITY_PICKER = step(`
  const opener = $(".custom-place-open");
  if (opener) return settled(opener);
  return press($(".city-button"));`);

const CUSTOM_FORM = step(`
  if (!$(".custom-place")) return press($(".custom-place-open"));
  return settled($(".custom-place .primary-button"));`);

const PLAYING = step(`
  const lit = $(".verse.highlighted");
  return !!lit && !$(".player-bar .spinner") && settled(lit);`);

const STOP = step(`
  const stop = $('.player-bar [aria-label="إيقاف"]');
  if (stop) return press(stop);
  return !$(".verse.highlighted:not(.marked)");`);

const OFFLINE = step(`
  const note = $(".player-bar .player-status.error");
  if (note) return settled(note);
  return press($('.player-bar [aria-label="تشغيل"]'));`);

const LICENCE = step(`
  const terms = $(".credit-terms");
  if (!terms) return false;
  if (!terms.open) { $("summary", terms).click(); return false; }
  if (window.galleryScrolled !== "terms") { terms.scrollIntoView({ block: "start" }); window.galleryScrolled = "terms"; return false; }
  return settled(terms);`);

const ADHAN_OVERLAY = step(
  `return !!$('[role="alertdialog"]') && settled($('[role="alertdialog"]'));`,
);
// the prompt with the notes of the release on offer
const UPDATE_PROMPT = step(`
  const prompt = $(".update-card");
  return !!prompt && !!$(".update-notes", prompt) && settled(prompt);`);

/**
 * The scenes in order. `fresh` starts a scene from a new start of the page with `settings`
 * stored (the Makkah location unless it says), and with what `needs` names set up by the
 * driver: an adhan that fires, an update on offer, verse recordings served, or none reachable.
 * A driver that cannot set that up leaves the scenes out up to the next fresh one.
 */
export const SCENES = [
  { name: "home", fresh: {}, steps: [open("times")] },
  { name: "home-first-run", fresh: { settings: {} }, steps: [open("times")] },
  {
    name: "adhan-overlay",
    fresh: { needs: "adhan" },
    steps: [{ script: ADHAN_OVERLAY, arg: null }],
  },
  { name: "settings", fresh: {}, steps: [open("times", "الإعدادات", ".settings")] },
  ...["الأذان والتنبيهات", "الصوت", "التشغيل", "الحساب", "العرض"].map((title, i) => ({
    name: `settings-section-${i + 2}`,
    steps: [section(title)],
  })),
  { name: "settings-list-open", steps: [{ script: LIST_OPEN, arg: "طريقة الحساب" }] },
  { name: "city-picker", fresh: {}, steps: [{ script: CITY_PICKER, arg: null }] },
  { name: "custom-place-form", steps: [{ script: CUSTOM_FORM, arg: null }] },
  { name: "quran-library", fresh: { needs: "recitation" }, steps: [open("quran", null, null)] },
  { name: "quran-search", steps: [{ script: SEARCH, arg: "الرحمن الرحيم" }] },
  { name: "reader-2-255", steps: [{ script: OPEN_VERSE, arg: ["٢:٢٥٥", 255] }] },
  { name: "reader-verse-menu", steps: [{ script: VERSE_MENU, arg: 255 }] },
  {
    name: "reader-bookmark",
    steps: [verseAction(255, "إضافة علامة مرجعية", '[data-ayah="255"] .verse-mark')],
  },
  {
    name: "reader-recitation",
    steps: [
      verseAction(255, "تشغيل التلاوة من هذه الآية", ".player-bar [aria-label='إيقاف']"),
      { script: PLAYING, arg: null },
    ],
  },
  {
    name: "quran-library-continue",
    steps: [{ script: STOP, arg: null }, open("quran", null, ".continue-card")],
  },
  {
    name: "quran-bookmarks",
    steps: [{ script: SCROLL_TO_TEXT, arg: [".quran-section-title", "العلامات"] }],
  },
  {
    name: "reader-offline",
    fresh: { needs: "offline" },
    steps: [
      { script: OPEN_VERSE, arg: ["١١٤:١", 1] },
      { script: OFFLINE, arg: null },
    ],
  },
  { name: "adhkar", fresh: {}, steps: [open("azkar", null, null)] },
  { name: "adhkar-morning", steps: [adhkar("أذكار الصباح")] },
  {
    name: "adhkar-short-surahs",
    steps: [{ script: SCROLL_TO_TEXT, arg: [".zikr-card", "قل هو الله"] }],
  },
  { name: "adhkar-evening", steps: [adhkar("أذكار المساء")] },
  { name: "adhkar-after-prayer", steps: [adhkar("أذكار بعد الصلاة")] },
  { name: "adhkar-sleep", steps: [adhkar("أذكار النوم")] },
  {
    name: "timetable",
    fresh: { settings: { location: CAIRO } },
    steps: [open("times", "جدول الشهر", ".timetable-page")],
  },
  { name: "qibla", steps: [open("times", "القبلة", ".qibla-page")] },
  { name: "hijri-calendar", steps: [open("times", "التقويم الهجري", ".hijri-calendar-page")] },
  {
    name: "credits",
    fresh: {},
    steps: [open("times", "الإعدادات", ".settings"), open("times", "الحقوق والمصادر", ".credits")],
  },
  { name: "credits-licence", steps: [{ script: LICENCE, arg: null }] },
  {
    name: "update-prompt",
    fresh: { needs: "update" },
    steps: [{ script: UPDATE_PROMPT, arg: null }],
  },
];

/** Two digits and the scene's name: the PNG's name, in the gallery's order. */
export const shotName = (index, scene) => `${String(index + 1).padStart(2, "0")}-${scene.name}`;

/**
 * Photographs every scene through `driver`; a scene that does not come on screen is reported
 * and the scenes after it up to the next fresh one are left out. Returns the failures.
 */
export async function runGallery(driver, log = console.log) {
  const failed = [];
  let skipping = false;
  for (const [index, scene] of SCENES.entries()) {
    const name = shotName(index, scene);
    if (scene.fresh) {
      skipping = false;
      const needs = scene.fresh.needs;
      if (needs && !driver.has(needs)) {
        log(`${name}: left out (${driver.why(needs)})`);
        skipping = true;
        continue;
      }
      await driver.restart(scene.fresh.settings ?? { location: MAKKAH }, needs);
    }
    if (skipping) {
      log(`${name}: left out with the scene before it`);
      continue;
    }
    try {
      for (const { script, arg } of scene.steps) await driver.until(script, arg, scene.name);
      await driver.shot(name);
    } catch (error) {
      failed.push(name);
      log(`${name}: FAILED: ${error instanceof Error ? error.message : String(error)}`);
      // what was on screen instead
      await driver.shot(`${name}-FAILED`).catch(() => {});
      skipping = true;
    }
  }
  return failed;
}
