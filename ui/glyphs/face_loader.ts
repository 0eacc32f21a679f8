// A face's shaper, made once: the shaper's module and the face's font files are fetched the
// first time a text in that face is drawn.
import { FACES, type FaceName } from "./faces";
import { sfntBytes } from "./font_file";
import { loadHarfBuzz } from "./harfbuzz";
import { FaceShaper } from "./shaper";

const shapers = new Map<FaceName, Promise<FaceShaper>>();
const ready = new Map<FaceName, FaceShaper>();

type FontSource = (url: string) => Promise<Response>;
let fetchFont: FontSource = (url) => fetch(url);

/** Where the font files come from: the page's own server, unless a test hands files from disk. */
export function useFontSource(source: FontSource): void {
  fetchFont = source;
}

async function fontBytes(url: string): Promise<Uint8Array> {
  const response = await fetchFont(url);
  if (!response.ok) throw new Error(`font ${url}: HTTP ${response.status}`);
  return sfntBytes(await response.arrayBuffer());
}

async function openFace(name: FaceName): Promise<FaceShaper> {
  const [hb, files] = await Promise.all([
    loadHarfBuzz(),
    Promise.all(FACES[name].files.map(fontBytes)),
  ]);
  const shaper = new FaceShaper(hb, files);
  ready.set(name, shaper);
  return shaper;
}

/** The face's shaper once it is open, without waiting. */
export const openedFace = (name: FaceName): FaceShaper | undefined => ready.get(name);

/** Opens the face (once; a failure is forgotten, so a later text tries again). */
export function loadFace(name: FaceName): Promise<FaceShaper> {
  let shaper = shapers.get(name);
  if (!shaper) {
    shaper = openFace(name).catch((error: unknown) => {
      shapers.delete(name);
      throw error;
    });
    shapers.set(name, shaper);
  }
  return shaper;
}
