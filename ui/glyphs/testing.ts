// Test helper: the shipped font files read from disk, and a fetch that serves them by file name,
// so faces open in Node the way the page opens them.
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";

const modules = join(import.meta.dirname, "../node_modules");
const FONT_FOLDERS = [
  "@ghoran/text/dist/fonts/uthmanic-hafs",
  "@fontsource/noto-naskh-arabic/files",
  "@fontsource/noto-kufi-arabic/files",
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
  return data.buffer.slice(data.byteOffset, data.byteOffset + data.byteLength) as ArrayBuffer;
}

/** Answers a font address with the shipped file of that name, or 404. */
export async function fontFetch(input: RequestInfo | URL): Promise<Response> {
  const path = pathOf(String(input).split("/").pop()!.split("?")[0]);
  return path ? new Response(fontBytes(path)) : new Response(null, { status: 404 });
}
