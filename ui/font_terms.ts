// The Quran face's licence asks that its terms travel with the font. The font carries them in
// its own name table, so they are read from the very file the build ships: the build writes
// them beside the font, into the interface's assets, and the credits page shows them from
// `virtual:quran-font-terms`.
import { readFileSync } from "node:fs";
import { resolve } from "node:path";
import type { Plugin } from "vite";

// the file the interface imports as "@ghoran/text/fonts/uthmanic-hafs/uthmanic-hafs-v22.ttf"
export const QURAN_FONT_FILE = resolve(
  import.meta.dirname,
  "node_modules/@ghoran/text/dist/fonts/uthmanic-hafs/uthmanic-hafs-v22.ttf",
);
/** The terms' file: beside the font in the interface's assets, in `licences/` when installed. */
export const QURAN_FONT_TERMS_FILE = "quran-font-licence.txt";
const ASSET_PATH = `assets/${QURAN_FONT_TERMS_FILE}`;

const MODULE_ID = "virtual:quran-font-terms";
const RESOLVED_ID = `\0${MODULE_ID}`;

// name-table entries, in the order the terms are written out
const COPYRIGHT = 0;
const FULL_NAME = 4;
const VERSION = 5;
const LICENCE = 13;
const LICENCE_URL = 14;

/** The font's English (Windows, Unicode) name-table strings, by name id. */
export function nameTable(font: Buffer): Map<number, string> {
  const tables = font.readUInt16BE(4);
  let name = -1;
  for (let i = 0; i < tables; i++) {
    const record = 12 + 16 * i;
    if (font.toString("latin1", record, record + 4) === "name")
      name = font.readUInt32BE(record + 8);
  }
  if (name < 0) throw new Error("the font has no name table");
  const count = font.readUInt16BE(name + 2);
  const strings = name + font.readUInt16BE(name + 4);
  const names = new Map<number, string>();
  for (let i = 0; i < count; i++) {
    const record = name + 6 + 12 * i;
    const [platform, encoding, language, id, length, offset] = [0, 2, 4, 6, 8, 10].map((at) =>
      font.readUInt16BE(record + at),
    );
    if (platform !== 3 || encoding !== 1 || language !== 0x409 || names.has(id)) continue;
    const utf16be = font.subarray(strings + offset, strings + offset + length);
    names.set(id, Buffer.from(utf16be).swap16().toString("utf16le"));
  }
  return names;
}

/** The terms as a plain text file: the font's name and version, its copyright and licence. */
export function fontTerms(font: Buffer): string {
  const names = nameTable(font);
  const licence = names.get(LICENCE);
  if (!licence) throw new Error("the font carries no licence text");
  const parts = [FULL_NAME, VERSION, COPYRIGHT].map((id) => names.get(id) ?? "");
  return [...parts, licence, names.get(LICENCE_URL) ?? ""]
    .map((part) => part.replace(/\r\n?/g, "\n").trim())
    .filter(Boolean)
    .join("\n\n")
    .concat("\n");
}

export function quranFontTerms(): Plugin {
  const terms = () => fontTerms(readFileSync(QURAN_FONT_FILE));
  return {
    name: "noorvia-quran-font-terms",
    resolveId: (id) => (id === MODULE_ID ? RESOLVED_ID : null),
    load(id) {
      if (id !== RESOLVED_ID) return null;
      return [
        `export const TERMS = ${JSON.stringify(terms())};`,
        `export const TERMS_FILE = ${JSON.stringify(QURAN_FONT_TERMS_FILE)};`,
      ].join("\n");
    },
    configureServer(server) {
      server.middlewares.use(`/${ASSET_PATH}`, (_request, response) => {
        response.setHeader("Content-Type", "text/plain; charset=utf-8");
        response.end(terms());
      });
    },
    generateBundle() {
      this.emitFile({ type: "asset", fileName: ASSET_PATH, source: terms() });
    },
  };
}
