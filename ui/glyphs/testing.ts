// Test helper: the shipped font files read from disk, and a fetch that serves them by file name,
// so faces open in Node the way the page opens them.
import { existsSync, readdirSync, readFileSync } from "node:fs";
import { unpackedWoff2 } from "../sfnt_fonts";
import { join } from "node:path";
import { hasMarks } from "./InterfaceText";

const modules = join(import.meta.dirname, "../node_modules");
const FONT_FOLDERS = [
  "@ghoran/text/dist/fonts/uthmanic-hafs",
  "@fontsource/noto-naskh-arabic/files",
].map((folder) => join(modules, folder));

const pathOf = (name: string) =>
  FONT_FOLDERS.map((folder) => join(folder, name)).find((path) =>
    readdirSync(join(path, "..")).includes(name),
  );

export const FONT_PATHS = {
  quran: pathOf("uthmanic-hafs-v22.ttf")!,
  naskh: pathOf("noto-naskh-arabic-arabic-400-normal.woff")!,
  naskhLatin: pathOf("noto-naskh-arabic-latin-400-normal.woff")!,
};

export function fontBytes(path: string): ArrayBuffer {
  const data = readFileSync(path);
  return data.buffer.slice(data.byteOffset, data.byteOffset + data.byteLength);
}

const INTERFACE_FOLDER = join(modules, "@fontsource-variable/vazirmatn/files");
const unpacked = new Map<string, ArrayBuffer>();

/** The interface face's TrueType file of that name, unpacked from its WOFF2 as the build does. */
export function interfaceFont(name: string): ArrayBuffer | undefined {
  const woff2 = join(INTERFACE_FOLDER, name.replace(/\.ttf$/, ".woff2"));
  if (!name.endsWith(".ttf") || !existsSync(woff2)) return undefined;
  if (!unpacked.has(name)) {
    const data = unpackedWoff2(woff2);
    unpacked.set(
      name,
      data.buffer.slice(data.byteOffset, data.byteOffset + data.byteLength) as ArrayBuffer,
    );
  }
  return unpacked.get(name);
}

/** Answers a font address with the shipped file of that name, or 404. */
export async function fontFetch(input: RequestInfo | URL): Promise<Response> {
  const address = input instanceof Request ? input.url : input instanceof URL ? input.href : input;
  const name = address.split("/").pop()!.split("?")[0];
  const path = pathOf(name);
  const bytes = path ? fontBytes(path) : interfaceFont(name);
  return bytes ? new Response(bytes) : new Response(null, { status: 404 });
}

/** The elements a vowelled text may sit in: a text drawn by the shaper, or one asked as plain. */
const DRAWN = ".shaped-text, .shaped-waiting, .shaped-plain";
/** Text the page does not draw, or that only a native control or the system draws. */
const NOT_DRAWN_BY_THE_PAGE = "option, textarea, title, script, style, template";

/** The texts with marks among `nodes` (and their descendants) that the shaper does not draw. */
export function marksDrawnPlain(nodes: Iterable<Node>): string[] {
  const found: string[] = [];
  const visit = (node: Node) => {
    if (node.nodeType === 3) {
      const parent = node.parentElement;
      if (
        hasMarks(node.textContent ?? "") &&
        parent &&
        !parent.closest(DRAWN) &&
        !parent.closest(NOT_DRAWN_BY_THE_PAGE)
      )
        found.push(node.textContent!.trim());
    }
    node.childNodes.forEach(visit);
  };
  for (const node of nodes) visit(node);
  return found;
}

/**
 * Watches the document while a test runs: every text with marks the page is given must be
 * drawn by the shaper (the web view would misplace the marks). `stop` ends the watch and
 * throws naming each such text drawn as plain text.
 */
export function watchForPlainMarks(root: Node): { stop: () => void } {
  const found = new Set<string>();
  const note = (records: MutationRecord[]) => {
    for (const record of records)
      for (const text of marksDrawnPlain(
        record.type === "characterData" ? [record.target] : record.addedNodes,
      ))
        found.add(text);
  };
  const observer = new MutationObserver(note);
  observer.observe(root, { childList: true, characterData: true, subtree: true });
  return {
    stop() {
      note(observer.takeRecords());
      observer.disconnect();
      if (found.size > 0)
        throw new Error(
          `texts with marks drawn as plain text (draw them with InterfaceText or ShapedText):\n${[...found].join("\n")}`,
        );
    },
  };
}
