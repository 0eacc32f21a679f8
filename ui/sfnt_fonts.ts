// `font.woff2?sfnt`: the same font unpacked to TrueType/OpenType (Debian's woff2_decompress), for
// the page's text shaper, which reads no WOFF2, and for the interface face's own @font-face, which
// then need not be unpacked in the page before the first frame.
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

const SERVED_AT = "/@sfnt/";

export function sfntFonts(): Plugin {
  let serving = false;
  // the development server's files by name, as the modules that name them are loaded
  const served = new Map<string, string>();
  return {
    name: "noorvia-sfnt-fonts",
    enforce: "pre",
    configResolved(config) {
      serving = config.command === "serve";
    },
    configureServer(server) {
      server.middlewares.use(SERVED_AT, (request, response, next) => {
        const file = served.get((request.url ?? "").slice(1).split("?")[0]);
        if (!file) return next();
        response.setHeader("Content-Type", "font/ttf");
        response.end(unpackedWoff2(file));
      });
    },
    load(id) {
      if (!id.endsWith(SUFFIX)) return null;
      const file = id.slice(0, -"?sfnt".length);
      const name = basename(file).replace(/\.woff2$/, ".ttf");
      // the development server and the tests name the file; only a build writes it
      if (serving) {
        served.set(name, file);
        return `export default ${JSON.stringify(SERVED_AT + name)};`;
      }
      const ref = this.emitFile({ type: "asset", name, source: unpackedWoff2(file) });
      return `export default import.meta.ROLLUP_FILE_URL_${ref};`;
    },
  };
}
