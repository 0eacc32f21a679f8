// Compares the ink of text the page drew with the ink HarfBuzz's own renderer (`hb-view`) draws
// for the same words, font file and size. The page's words are found through the text's layout
// (ranges over its text nodes), so a word whose glyphs are drawn some other way over transparent
// text is compared just the same. Each word is compared on its own, which leaves line breaking
// and justification out of it; a line's figure is the share of its words' ink that does not meet
// ink of the other drawing within one pixel, after the best alignment of each word.
import { execFileSync } from "node:child_process";
import { copyFileSync, existsSync, mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { basename, join } from "node:path";

/** Largest share of a line's ink allowed to miss the other drawing. */
export const INK_TOLERANCE = 0.01;
/** How far a word's two drawings may be moved against each other to line up, in pixels. */
const ALIGN_SEARCH = 6;

// The element's nearest scrolling ancestor, or the page's; the part of it on screen.
const SCROLLER = `
  let scroller = root.parentElement;
  while (scroller && !(scroller.scrollHeight > scroller.clientHeight &&
      /auto|scroll/.test(getComputedStyle(scroller).overflowY))) scroller = scroller.parentElement;
  scroller ??= document.scrollingElement;
  const view = scroller === document.scrollingElement
    ? { top: 0, bottom: innerHeight }
    : scroller.getBoundingClientRect();`;

/**
 * Page script (a function body; `arguments[0]` is a CSS selector): every word drawn inside the
 * first matching element, with its box in viewport pixels and its computed font, and whether it
 * is wholly on screen; `at` is its line's place in the scrolled content.
 */
export const WORDS_SCRIPT = `
  const root = document.querySelector(arguments[0]);
  if (!root) return null;
  ${SCROLLER}
  const words = [];
  const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const style = getComputedStyle(node.parentElement);
    if (style.display === "none" || style.visibility === "hidden") continue;
    for (const match of node.data.matchAll(/\\S+/g)) {
      const range = document.createRange();
      range.setStart(node, match.index);
      range.setEnd(node, match.index + match[0].length);
      const box = range.getBoundingClientRect();
      if (box.width === 0 || box.height === 0) continue;
      words.push({
        text: match[0],
        left: box.left, top: box.top, width: box.width, height: box.height,
        family: style.fontFamily.split(",")[0].trim().replace(/^["']|["']$/g, ""),
        size: parseFloat(style.fontSize),
        weight: Number(style.fontWeight) || 400,
        shown: box.top >= Math.max(0, view.top) && box.bottom <= Math.min(innerHeight, view.bottom),
        at: Math.round(box.top + scroller.scrollTop),
      });
    }
  }
  return words;`;

/**
 * Page script: scrolls the element's scroller on by most of its height; returns whether the
 * element's end was already on screen.
 */
export const SCROLL_ON_SCRIPT = `
  const root = document.querySelector(arguments[0]);
  ${SCROLLER}
  if (root.getBoundingClientRect().bottom <= view.bottom) return true;
  scroller.scrollTop += Math.round((view.bottom - view.top) * 0.7);
  return false;`;

const ARABIC = /[\u0600-\u06FF\u0750-\u077F\u08A0-\u08FF\uFB50-\uFDFF\uFE70-\uFEFF]/;

/** A grey image: `width × height` bytes, one per pixel. */
function readGrey(png, crop) {
  const args = [png];
  if (crop) args.push("-crop", `${crop.width}x${crop.height}+${crop.left}+${crop.top}`, "+repage");
  const pgm = execFileSync("convert", [...args, "-colorspace", "gray", "-depth", "8", "pgm:-"], {
    maxBuffer: 64 << 20,
  });
  // P5\n<w> <h>\n255\n<bytes>
  let at = 0;
  const fields = [];
  while (fields.length < 4) {
    while (/\s/.test(String.fromCharCode(pgm[at]))) at++;
    const start = at;
    while (!/\s/.test(String.fromCharCode(pgm[at]))) at++;
    fields.push(pgm.subarray(start, at).toString());
  }
  const [, width, height] = fields.map(Number);
  return {
    width,
    height,
    pixels: pgm.subarray(at + 1, at + 1 + width * height),
  };
}

/** Pixels that differ from the image's most common shade by at least 40 % of its contrast. */
function inkOf(image) {
  const counts = new Uint32Array(256);
  for (const v of image.pixels) counts[v]++;
  const background = counts.indexOf(Math.max(...counts));
  let contrast = 0;
  for (const v of image.pixels) contrast = Math.max(contrast, Math.abs(v - background));
  const mask = new Uint8Array(image.pixels.length);
  if (contrast >= 40)
    image.pixels.forEach((v, i) => (mask[i] = Math.abs(v - background) >= 0.4 * contrast ? 1 : 0));
  return { width: image.width, height: image.height, mask };
}

function inkBox(ink) {
  let left = Infinity,
    top = Infinity,
    right = -1,
    bottom = -1;
  for (let y = 0; y < ink.height; y++)
    for (let x = 0; x < ink.width; x++)
      if (ink.mask[y * ink.width + x]) {
        left = Math.min(left, x);
        right = Math.max(right, x);
        top = Math.min(top, y);
        bottom = Math.max(bottom, y);
      }
  return right < 0 ? undefined : { left, top, right, bottom };
}

const at = (ink, x, y) =>
  x >= 0 && y >= 0 && x < ink.width && y < ink.height ? ink.mask[y * ink.width + x] : 0;
const near = (ink, x, y) => {
  for (let dy = -1; dy <= 1; dy++)
    for (let dx = -1; dx <= 1; dx++) if (at(ink, x + dx, y + dy)) return true;
  return false;
};

/**
 * The page's word ink against the reference ink moved by the best shift within the search:
 * `{ ink, missed }`, both counted over the page's crop (reference ink outside it is left out).
 */
export function compareInk(page, reference) {
  const a = inkBox(page);
  const b = inkBox(reference);
  const pageInk = page.mask.reduce((n, v) => n + v, 0);
  if (!a || !b) return { ink: pageInk, missed: pageInk };
  // start from the ink boxes' right edges and vertical centres, then search around
  const baseX = a.right - b.right;
  const baseY = Math.round((a.top + a.bottom - b.top - b.bottom) / 2);
  let best = { overlap: -1, dx: baseX, dy: baseY };
  for (let dy = baseY - ALIGN_SEARCH; dy <= baseY + ALIGN_SEARCH; dy++)
    for (let dx = baseX - ALIGN_SEARCH; dx <= baseX + ALIGN_SEARCH; dx++) {
      let overlap = 0;
      for (let y = b.top; y <= b.bottom; y++)
        for (let x = b.left; x <= b.right; x++)
          if (reference.mask[y * reference.width + x] && at(page, x + dx, y + dy)) overlap++;
      if (overlap > best.overlap) best = { overlap, dx, dy };
    }
  const moved = {
    width: page.width,
    height: page.height,
    mask: new Uint8Array(page.mask.length),
  };
  for (let y = b.top; y <= b.bottom; y++)
    for (let x = b.left; x <= b.right; x++) {
      const px = x + best.dx,
        py = y + best.dy;
      if (
        reference.mask[y * reference.width + x] &&
        px >= 0 &&
        py >= 0 &&
        px < page.width &&
        py < page.height
      )
        moved.mask[py * page.width + px] = 1;
    }
  let ink = 0,
    missed = 0;
  for (let y = 0; y < page.height; y++)
    for (let x = 0; x < page.width; x++) {
      const p = at(page, x, y),
        r = at(moved, x, y);
      ink += p + r;
      if (p && !near(moved, x, y)) missed++;
      if (r && !near(page, x, y)) missed++;
    }
  return { ink, missed };
}

/**
 * Font files by family name, as the page registers them. A WOFF2 file is decompressed once
 * (`woff2_decompress`), since the renderer reads only TrueType and OpenType files.
 */
export function fontFiles(byFamily) {
  const work = mkdtempSync(join(tmpdir(), "ink-fonts-"));
  const sfnt = {};
  for (const [family, file] of Object.entries(byFamily)) {
    if (!file.endsWith(".woff2")) {
      sfnt[family] = file;
      continue;
    }
    const copy = join(work, basename(file));
    copyFileSync(file, copy);
    execFileSync("woff2_decompress", [copy]);
    sfnt[family] = copy.replace(/\.woff2$/, ".ttf");
  }
  return sfnt;
}

/** Whether the font has a glyph for every character of the text (else the page falls back). */
function drawnByOneFace(font, text) {
  const shaped = execFileSync(
    "hb-shape",
    [`--font-file=${font}`, "--no-glyph-names", "--no-positions", "--no-clusters", text],
    { encoding: "utf8" },
  );
  return !/[[|]0(?=[|\]])/.test(shaped);
}

/** The file for the word's family and weight ("Family 700"), or the family's one file. */
const fontOf = (word, fonts) => fonts[`${word.family} ${word.weight}`] ?? fonts[word.family];

let renders;
function referenceInk(word, fonts) {
  renders ??= mkdtempSync(join(tmpdir(), "ink-hb-"));
  const font = fontOf(word, fonts);
  const key = `${basename(font)}-${word.size}-${word.weight}-${Buffer.from(word.text).toString("hex")}`;
  const png = join(renders, `${key.slice(0, 200)}.png`);
  if (!existsSync(png)) {
    const text = join(renders, `${key.slice(0, 200)}.txt`);
    writeFileSync(text, word.text);
    execFileSync("hb-view", [
      `--font-file=${font}`,
      `--font-size=${word.size}`,
      `--variations=wght=${word.weight}`,
      "--margin=16",
      "--background=#ffffff",
      "--foreground=#000000",
      `--text-file=${text}`,
      "-O",
      "png",
      "-o",
      png,
    ]);
  }
  return inkOf(readGrey(png));
}

/**
 * Every line of `words` (as WORDS_SCRIPT gives them) in the screenshot `png` against hb-view:
 * `[{ at, text, mismatch }]`, right to left within a line, lines from the top. Words without
 * Arabic letters are left out, and so are signs standing alone (a pause sign after a no-break
 * space) and words with a character their face lacks, which the page draws from another face.
 */
export function inkByLine(png, words, fonts) {
  const lines = new Map();
  for (const word of words) {
    if (!ARABIC.test(word.text) || /^\p{M}+$/u.test(word.text)) continue;
    const font = fontOf(word, fonts);
    if (!font) throw new Error(`no font file for ${word.family} ${word.weight}`);
    if (!drawnByOneFace(font, word.text)) continue;
    // the crop reaches a quarter of an em above and below the word's box, for its marks
    const reach = Math.ceil(word.size * 0.25);
    const crop = {
      left: Math.max(0, Math.floor(word.left) - 1),
      top: Math.max(0, Math.floor(word.top) - reach),
      width: Math.ceil(word.width) + 2,
      height: Math.ceil(word.height) + 2 * reach,
    };
    const { ink, missed } = compareInk(inkOf(readGrey(png, crop)), referenceInk(word, fonts));
    // INK_WORDS=1 names every word over the tolerance, with its screenshot and crop
    if (process.env.INK_WORDS && missed > INK_TOLERANCE * ink)
      console.log(
        `${percent(missed / ink)} ${word.text} (${word.family}) ${png} ${JSON.stringify(crop)}`,
      );
    const key = Math.round(word.at + word.height / 2);
    const line = [...lines.keys()].find((k) => Math.abs(k - key) < word.height / 2) ?? key;
    const sum = lines.get(line) ?? { words: [], ink: 0, missed: 0 };
    sum.words.push(word);
    sum.ink += ink;
    sum.missed += missed;
    lines.set(line, sum);
  }
  return [...lines.entries()]
    .sort(([a], [b]) => a - b)
    .map(([at, { words: ws, ink, missed }]) => ({
      at,
      text: ws
        .sort((a, b) => b.left - a.left)
        .map((w) => w.text)
        .join(" "),
      mismatch: ink === 0 ? 1 : missed / ink,
    }));
}

/** A line's figure as a percentage with one decimal, for messages and notes. */
export const percent = (mismatch) => `${(mismatch * 100).toFixed(1)} %`;

/**
 * Every line of the element `selector`, scrolled through from where it is. `page.run(script,
 * args)` runs a page script and gives its result, `page.settle()` returns once the page has drawn
 * what it last changed, `page.screenshot()` gives a PNG file of the viewport. Each line is
 * measured once, when it is first wholly on screen.
 */
export async function measureElement(page, selector, fonts) {
  const measured = new Map();
  for (let round = 0; round < 100; round++) {
    const words = await page.run(WORDS_SCRIPT, [selector]);
    if (!words) throw new Error(`nothing matches ${selector}`);
    const seen = (w) =>
      [...measured.keys()].some((at) => Math.abs(at - (w.at + w.height / 2)) < w.height / 2);
    const fresh = words.filter((w) => w.shown && !seen(w));
    if (fresh.length > 0) {
      const png = await page.screenshot();
      for (const line of inkByLine(png, fresh, fonts)) measured.set(line.at, line);
    }
    const ended = await page.run(SCROLL_ON_SCRIPT, [selector]);
    await page.settle();
    if (ended) break;
  }
  return [...measured.values()].sort((a, b) => a.at - b.at);
}
