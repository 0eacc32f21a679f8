// Every Arabic text the interface shows, shaped with the shipped interface face. The desktop web
// view draws all glyphs of a run at the vertical offset of the run's leftmost glyph, so a text
// whose glyphs need different vertical offsets comes out with dots or marks in the wrong place:
// such a text must never be left to the web view's own drawing.
import { readdirSync, readFileSync } from "node:fs";
import { basename, dirname, join, relative, resolve } from "node:path";
import * as hb from "harfbuzzjs";
import ts from "typescript";
import { beforeAll, describe, expect, it } from "vitest";
import { parseWorldPlaces } from "./app/places/world_places_file";
import { FONT_FILES, INTERFACE_FONT } from "./app/services/fonts";
import { MARK } from "./glyphs";
import { interfaceFont } from "./glyphs/testing";

const ROOT = import.meta.dirname;
const ARABIC = /[\u0600-\u06FF\u0750-\u077F\u08A0-\u08FF\uFB50-\uFDFF\uFE70-\uFEFF]/;
/** The weights the screens set (400 by default, 500 and 700 in the style sheets). */
const WEIGHTS = [400, 500, 700];

interface Found {
  text: string;
  /** File and line, or the data file and the key path. */
  where: string;
  /** Written straight into the page's markup, where the web view draws it itself. */
  inMarkup?: boolean;
}

/** Attributes whose text the page draws (the others are the system's: title, aria-label). */
const DRAWN_ATTRIBUTES = new Set(["placeholder", "data-hint"]);

/**
 * Whether a literal lands in the markup as it is: JSX text, or a literal (through conditions,
 * concatenations and templates) as an element's child or in an attribute the page draws.
 */
function inMarkup(node: ts.Node): boolean {
  if (ts.isJsxText(node)) return true;
  let at = node;
  while (
    ts.isParenthesizedExpression(at.parent) ||
    ts.isConditionalExpression(at.parent) ||
    ts.isBinaryExpression(at.parent) ||
    ts.isTemplateExpression(at.parent) ||
    ts.isTemplateSpan(at.parent)
  )
    at = at.parent;
  const parent = at.parent;
  if (ts.isJsxAttribute(parent)) return DRAWN_ATTRIBUTES.has(parent.name.getText());
  if (!ts.isJsxExpression(parent)) return false;
  if (ts.isJsxAttribute(parent.parent)) return DRAWN_ATTRIBUTES.has(parent.parent.name.getText());
  return ts.isJsxElement(parent.parent) || ts.isJsxFragment(parent.parent);
}

function sourceFiles(dir: string): string[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const path = join(dir, entry.name);
    if (entry.isDirectory())
      return entry.name === "node_modules" || entry.name === "dist" ? [] : sourceFiles(path);
    return /\.tsx?$/.test(entry.name) && !/\.test\.tsx?$/.test(entry.name) ? [path] : [];
  });
}

function jsonStrings(value: unknown, where: string, out: Found[]): void {
  if (typeof value === "string") {
    if (ARABIC.test(value)) out.push({ text: value, where });
  } else if (Array.isArray(value)) {
    value.forEach((item, i) => jsonStrings(item, `${where}[${i}]`, out));
  } else if (value && typeof value === "object") {
    for (const [key, item] of Object.entries(value)) jsonStrings(item, `${where}.${key}`, out);
  }
}

/** The Arabic names of the world's places and countries the city picker reads. */
function worldPlaceNames(): Found[] {
  const file = "assets/places/world-places.txt";
  const { places, countryArabic } = parseWorldPlaces(readFileSync(join(ROOT, file), "utf8"));
  return [
    ...places.filter((p) => p.nameAr).map((p) => ({ text: p.nameAr, where: `${file} ${p.id}` })),
    ...Object.entries(countryArabic).map(([code, text]) => ({ text, where: `${file} ${code}` })),
  ];
}

/**
 * Every Arabic string literal, template piece and JSX text of the interface's own modules, every
 * Arabic string of the JSON data they import (surah names, the sound catalogue, …) and the world
 * places' names.
 */
function interfaceTexts(): Found[] {
  const found: Found[] = [];
  for (const file of sourceFiles(ROOT)) {
    const source = ts.createSourceFile(
      file,
      readFileSync(file, "utf8"),
      ts.ScriptTarget.Latest,
      true,
    );
    const at = (node: ts.Node) =>
      `${relative(ROOT, file)}:${source.getLineAndCharacterOfPosition(node.getStart()).line + 1}`;
    const visit = (node: ts.Node): void => {
      if (ts.isImportDeclaration(node) && ts.isStringLiteral(node.moduleSpecifier)) {
        const spec = node.moduleSpecifier.text;
        if (spec.startsWith(".") && spec.endsWith(".json")) {
          const path = resolve(dirname(file), spec);
          jsonStrings(JSON.parse(readFileSync(path, "utf8")), relative(ROOT, path), found);
        }
        return;
      }
      let text: string | undefined;
      if (ts.isStringLiteral(node) || ts.isNoSubstitutionTemplateLiteral(node)) text = node.text;
      else if (ts.isTemplateHead(node) || ts.isTemplateMiddle(node) || ts.isTemplateTail(node))
        text = node.text;
      else if (ts.isJsxText(node)) text = node.text.replace(/\s+/g, " ");
      text = text?.trim();
      if (text && ARABIC.test(text))
        found.push({ text, where: at(node), inMarkup: inMarkup(node) });
      ts.forEachChild(node, visit);
    };
    visit(source);
  }
  return [...found, ...worldPlaceNames()];
}

/** `U+0600-06FF, U+200C` as a test for one code point. */
function inRange(unicodeRange: string): (codePoint: number) => boolean {
  const spans = unicodeRange.split(",").map((part) => {
    const [from, to = from] = part.trim().replace(/^U\+/i, "").split("-");
    return [parseInt(from, 16), parseInt(to, 16)] as const;
  });
  return (cp) => spans.some(([from, to]) => cp >= from && cp <= to);
}

interface ShippedFace {
  file: string;
  covers: (codePoint: number) => boolean;
  face: hb.Face;
  has: Set<number>;
}

let faces: ShippedFace[];
let texts: Found[];

beforeAll(() => {
  // the TrueType files the build unpacks from the package's WOFF2, which the page ships
  faces = FONT_FILES.filter((f) => f.family === INTERFACE_FONT).map((f) => {
    const file = basename(f.url.replace(/\?.*$/, ""));
    const sfnt = interfaceFont(file);
    if (!sfnt) throw new Error(`${f.url}: not an interface face file`);
    const face = new hb.Face(new hb.Blob(sfnt));
    return {
      file,
      covers: inRange(f.unicodeRange),
      face,
      has: new Set(face.collectUnicodes()),
    };
  });
  texts = interfaceTexts();
});

/**
 * The vertical offsets, in font units, the shaper gives the glyphs of `text` set as one run of
 * `font`.
 */
function verticalOffsets(font: hb.Font, text: string): number[] {
  const buffer = new hb.Buffer();
  buffer.addText(text);
  buffer.guessSegmentProperties();
  hb.shape(font, buffer);
  return buffer.getGlyphPositions().map((p) => p.yOffset);
}

function atWeight(face: hb.Face, weight: number): hb.Font {
  const font = new hb.Font(face);
  font.setVariations([new hb.Variation("wght", weight)]);
  return font;
}

describe("the interface's Arabic texts", () => {
  it("are gathered from the screens, the cities, the surahs and the sound catalogue", () => {
    const where = new Set(texts.map((t) => t.where.split(/:|\.json| /)[0]));
    for (const file of [
      "app/screens/HomeScreen.tsx",
      "app/screens/SettingsScreen.tsx",
      "app/models/cities",
      "quran/surahs",
      "../resources/adhan/catalogue",
      "credits/sources",
      "assets/places/world-places.txt",
    ])
      expect(
        [...where].some((w) => w.startsWith(file)),
        file,
      ).toBe(true);
    const all = texts.map((t) => t.text);
    expect(all).toEqual(expect.arrayContaining(["القاهرة", "البقرة", "الإعدادات"]));
  });

  it("have every character in the interface face's file for its range", () => {
    const missing = new Set<string>();
    for (const { text } of texts) {
      if (MARK.test(text)) continue;
      for (const char of text) {
        const cp = char.codePointAt(0)!;
        const face = faces.find((f) => f.covers(cp));
        if (face && !face.has.has(cp))
          missing.add(`U+${cp.toString(16).toUpperCase().padStart(4, "0")} ${char} (${face.file})`);
      }
    }
    expect([...missing]).toEqual([]);
  });

  it("without marks shape with one vertical offset per run in every weight", () => {
    const arabic = faces.find((f) => f.covers(0x0628))!;
    const plain = texts.filter((t) => !MARK.test(t.text));
    const lost = WEIGHTS.flatMap((weight) => {
      const font = atWeight(arabic.face, weight);
      return plain
        .filter(({ text }) => new Set(verticalOffsets(font, text)).size > 1)
        .map(({ text, where }) => `${where} (${weight}): ${text}`);
    });
    expect(lost).toEqual([]);
  });

  // A text with marks written into a component's markup is drawn by the web view; one kept in
  // a constant or a data module is checked where it is shown, by every component test that
  // shows it (vitest.setup.ts).
  it("with marks are drawn from outlines, never written straight into the markup", () => {
    const plain = texts.filter((t) => t.inMarkup && MARK.test(t.text));
    expect(plain.map(({ where, text }) => `${where}: ${text}`)).toEqual([]);
  });
});
