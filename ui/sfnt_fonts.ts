// `font.woff2?sfnt`: the same font unpacked to TrueType/OpenType (Debian's woff2_decompress), for
// the page's text shaper, which reads no WOFF2. The page's own @font-face keeps the WOFF2 file.
import { execFileSync } from "node:child_process";
import { copyFileSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { basename, join } from "node:path";
import type { Plugin } from "vite";

const SUFFIX = ".woff2?sfnt";

export function unpackedWoff2(file: string): Buffer {
  const dir = mkdtempSync(join(tmpdir(), "noorvia-sfnt-"));
  try {
    const copy = join(dir, basename(file));
    copyFileSync(file, copy);
    execFileSync("woff2_decompress", [copy], { stdio: "pipe" });
    return readFileSync(copy.replace(/\.woff2$/, ".ttf"));
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

export function sfntFonts(): Plugin {
  let serving = false;
  return {
    name: "noorvia-sfnt-fonts",
    enforce: "pre",
    configResolved(config) {
      serving = config.command === "serve";
    },
    load(id) {
      if (!id.endsWith(SUFFIX)) return null;
      const file = id.slice(0, -"?sfnt".length);
      const name = basename(file).replace(/\.woff2$/, ".ttf");
      // the development server and the tests name the file; only a build writes it
      if (serving) return `export default ${JSON.stringify(`/@sfnt/${name}`)};`;
      const ref = this.emitFile({ type: "asset", name, source: unpackedWoff2(file) });
      return `export default import.meta.ROLLUP_FILE_URL_${ref};`;
    },
  };
}
