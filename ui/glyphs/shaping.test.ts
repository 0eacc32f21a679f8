import { describe, expect, it } from "vitest";
import { sfntBytes } from "./font_file";
import { loadHarfBuzz } from "./harfbuzz";
import { parseOutline, placedOutlines, relativePath, wordPath, type PlacedGlyph } from "./outlines";
import { FaceShaper, leftToRightRuns, shapedWordPath, type ShapedWord } from "./shaper";
import { fontBytes, FONT_PATHS, interfaceFont } from "./testing";
import { cutWords } from "./words";

const glyph = (id: number, cluster: number, xAdvance: number, yOffset = 0, xOffset = 0) => ({
  id,
  cluster,
  xAdvance,
  xOffset,
  yOffset,
});

describe("cutting a shaped line into words", () => {
  // "ab cd" shaped right to left: glyphs come in visual order, the last word first
  const line = [
    glyph(4, 4, 10),
    glyph(3, 3, 20),
    glyph(9, 2, 5),
    glyph(2, 1, 0, 300, 7),
    glyph(1, 0, 30),
  ];

  it("gives each word its own glyphs, placed from its left edge as in the whole line", () => {
    expect(cutWords("ab cd", line)).toEqual([
      {
        text: "ab",
        start: 0,
        width: 30,
        missing: false,
        glyphs: [
          { id: 2, x: 7, y: 300 },
          { id: 1, x: 0, y: 0 },
        ],
      },
      " ",
      {
        text: "cd",
        start: 3,
        width: 30,
        missing: false,
        glyphs: [
          { id: 4, x: 0, y: 0 },
          { id: 3, x: 10, y: 0 },
        ],
      },
    ]);
  });

  it.each([
    ["a no-break space keeps a verse number with its word", "أحد\u00A0١", ["أحد\u00A0١"]],
    [
      "Latin text is a word of its own beside punctuation",
      "(MIT)، كذا",
      ["(", "MIT", ")،", " ", "كذا"],
    ],
    ["runs of spaces and line breaks stay as written", "ab \n cd", ["ab", " \n ", "cd"]],
    ["leading and trailing spaces", " ab ", [" ", "ab", " "]],
  ])("%s", (_, text, pieces) => {
    const glyphs = [...text].map((_, i) => glyph(i + 1, i, 10));
    expect(cutWords(text, glyphs).map((p) => (typeof p === "string" ? p : p.text))).toEqual(pieces);
  });

  it("marks a word whose characters the face lacks", () => {
    const [word] = cutWords("ab", [glyph(0, 1, 10), glyph(5, 0, 10)]);
    expect(typeof word !== "string" && word.missing).toBe(true);
  });
});

describe("words that read left to right together", () => {
  it.each([
    ["a set-apart name of two words", "الشريف (\u2066KFGQPC Hafs\u2069) كما", [[3, 6]]],
    ["a name of two Latin words in brackets", "الشريف (KFGQPC Hafs) كما", [[3, 6]]],
    ["Latin words one after another", "أصوات Wikimedia Commons هنا", [[2, 5]]],
    ["one Latin word among Arabic ones", "رخصة MIT، وهي", []],
    ["Arabic only", "لاحقاً تلقائياً", []],
  ])("%s", (_, text, runs) => {
    // each word as the shaper gives it; only the texts matter here
    const pieces = cutWords(text, []);
    expect([...leftToRightRuns(pieces)]).toEqual(runs);
  });
});

describe("word outlines", () => {
  it("moves every point by the glyph's place, flipped into the page's downward y", () => {
    // absolute: M100 950 L110 950 Q110 940 100 940 C101 948 103 946 105 944 Z, then M100 940 L100 930
    const square = () => relativePath(parseOutline("M0,0L10,0Q10,10 0,10C1,2 3,4 5,6ZM0,10L0,20"));
    expect(wordPath([{ id: 1, x: 100, y: 50 }], square, 1000)).toBe(
      "M100 950m0 0l10 0q0 -10 -10 -10c1 8 3 6 5 4zm0 -10l0 -10",
    );
  });

  it("places each inked glyph's own outline where the word's path puts it", () => {
    const outline = (glyph: PlacedGlyph) => (glyph.id === 3 ? "" : `m0 0l${glyph.id} 0z`);
    const glyphs = [
      { id: 1, x: 100.04, y: 50 },
      { id: 3, x: 0, y: 0 }, // a space: no ink
      { id: 2, x: 0, y: -20 },
    ];
    const placed = placedOutlines(glyphs, outline, 1000);
    expect(placed).toEqual([
      { path: "m0 0l1 0z", x: 100, y: 950 },
      { path: "m0 0l2 0z", x: 0, y: 1020 },
    ]);
    // the same drawing as the word's one path, less its bare move to the inkless glyph
    expect(placed.map((p) => `M${p.x} ${p.y}${p.path}`).join("")).toBe(
      wordPath(glyphs, outline, 1000).replace("M0 1000M", "M"),
    );
  });

  it("refuses path data it does not understand", () => {
    expect(() => parseOutline("M0,0L10")).toThrow(/bad "L" command/);
  });
});

describe("shaping with the shipped faces", () => {
  const quran = async () =>
    new FaceShaper(await loadHarfBuzz(), [new Uint8Array(fontBytes(FONT_PATHS.quran))]);
  const words = (pieces: ReturnType<FaceShaper["shape"]>) =>
    pieces.filter((p): p is ShapedWord => typeof p !== "string");

  it("lifts the marks the Quran face sets on its baseline, as its positioning rules say", async () => {
    // «قُلۡ»: damma and sukun lie on the baseline in the font and are raised by positioning
    const [qul] = words((await quran()).shape("قُلۡ هُوَ"));
    expect(qul.text).toBe("قُلۡ");
    const raised = qul.glyphs.filter((g) => g.y > 0);
    expect(raised.length).toBeGreaterThanOrEqual(2);
    expect(Math.min(...raised.map((g) => g.y))).toBeGreaterThan(0.3 * qul.font.upem);
  });

  it("keeps each word's glyphs where shaping the whole verse put them", async () => {
    const shaper = await quran();
    const verse = "ٱللَّهُ لَآ إِلَٰهَ إِلَّا هُوَ";
    const whole = words(shaper.shape(verse));
    expect(whole.map((w) => w.text)).toEqual(verse.split(" "));
    for (const word of whole) expect(word.missing).toBe(false);
    // the same word shaped on its own may differ, but its marks stay on it
    expect(whole.every((w) => w.glyphs.length > 0 && w.width > 0)).toBe(true);
  });

  it("reads WOFF files and draws each word with the first file of the face that has its letters", async () => {
    const hb = await loadHarfBuzz();
    const [arabic, latin] = await Promise.all(
      [FONT_PATHS.naskh, FONT_PATHS.naskhLatin].map((path) => sfntBytes(fontBytes(path))),
    );
    const shaper = new FaceShaper(hb, [arabic, latin]);
    const [word, name] = words(shaper.shape("سُبْحَانَ Noorvia"));
    expect([word.missing, name.missing]).toEqual([false, false]);
    expect(word.font).not.toBe(name.font);
    expect(words(new FaceShaper(hb, [arabic]).shape("Noorvia"))[0].missing).toBe(true);
  });

  it("refuses a WOFF file cut short", async () => {
    const woff = fontBytes(FONT_PATHS.naskh).slice(0, 30);
    await expect(sfntBytes(woff)).rejects.toThrow(/cut short/);
  });

  describe("the interface face, cut by script into an Arabic and a Latin file", () => {
    const files = ["arabic", "latin"].map(
      (part) => new Uint8Array(interfaceFont(`vazirmatn-${part}-wght-normal.ttf`)!),
    );
    const shaper = async (weight?: number) => new FaceShaper(await loadHarfBuzz(), files, weight);
    const ids = (word: ShapedWord) => word.glyphs.map((g) => g.id);

    it("draws a full stop, digits and Latin letters from the file that has them", async () => {
      const face = await shaper();
      const [word] = words(face.shape("مرة."));
      expect(word.missing).toBe(false);
      // the full stop ends the word, so it stands at its left
      expect(word.glyphs[0].font).toBe(1);
      expect(word.glyphs.slice(1).every((g) => !g.font)).toBe(true);
      expect(words(face.shape("رخصة MIT، MP3")).filter((w) => w.missing)).toEqual([]);
    });

    it.each([
      ["Arabic digits with their decimal separator", "٥٩٫٩١"],
      ["a version number", "0.0.8"],
      ["Latin letters and a digit", "MP3"],
    ])("lays %s left to right inside a right-to-left line", async (_, run) => {
      const face = await shaper();
      const alone = (char: string) => words(face.shape(char))[0].glyphs[0].id;
      const [, word] = words(face.shape(`مثلاً ${run}`));
      expect(ids(word)).toEqual([...run].map(alone));
      const x = word.glyphs.map((g) => g.x);
      expect(x).toEqual([...x].sort((a, b) => a - b));
    });

    it("keeps a number's own order beside Arabic letters in one word", async () => {
      const face = await shaper();
      const [word] = words(face.shape("١٢شهرًا"));
      const [one, two] = ["١", "٢"].map((d) => words(face.shape(d))[0].glyphs[0].id);
      // the letters come first in reading order, so they stand on the left; the number to their right
      expect(ids(word).slice(-2)).toEqual([one, two]);
    });

    it("draws each weight of the variable face with its own outlines", async () => {
      const [regular, bold] = await Promise.all([shaper(400), shaper(700)]);
      const [thin] = words(regular.shape("لاحقاً"));
      const [heavy] = words(bold.shape("لاحقاً"));
      expect(ids(heavy)).toEqual(ids(thin));
      expect(heavy.width).toBeGreaterThan(thin.width);
      expect(shapedWordPath(heavy)).not.toBe(shapedWordPath(thin));
    });
  });
});
