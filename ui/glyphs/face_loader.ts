// A face's shaper, made once for each weight it is drawn in: the shaper's module and the face's
// font files are fetched the first time a text in that face is drawn.
import { FACES, type FaceName } from "./faces";
import { sfntBytes } from "./font_file";
import { loadHarfBuzz } from "./harfbuzz";
import { FaceShaper } from "./shaper";

/** A face at one weight: the face's name, and the weight a variable face is set to. */
type Instance = `${FaceName}@${number | ""}`;
const shapers = new Map<Instance, Promise<FaceShaper>>();
const ready = new Map<Instance, FaceShaper>();
const files = new Map<FaceName, Promise<Uint8Array[]>>();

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

/** The face's files, read once for all its weights. */
function faceFiles(name: FaceName): Promise<Uint8Array[]> {
  let read = files.get(name);
  if (!read) {
    read = Promise.all(FACES[name].files.map(fontBytes));
    files.set(name, read);
    read.catch(() => files.delete(name));
  }
  return read;
}

const instance = (name: FaceName, weight?: number): Instance => `${name}@${weight ?? ""}`;

async function openFace(name: FaceName, weight?: number): Promise<FaceShaper> {
  const [hb, bytes] = await Promise.all([loadHarfBuzz(), faceFiles(name)]);
  const shaper = new FaceShaper(hb, bytes, weight);
  ready.set(instance(name, weight), shaper);
  return shaper;
}

/** The face's shaper at that weight once it is open, without waiting. */
export const openedFace = (name: FaceName, weight?: number): FaceShaper | undefined =>
  ready.get(instance(name, weight));

/** Opens the face at that weight (once; a failure is forgotten, so a later text tries again). */
export function loadFace(name: FaceName, weight?: number): Promise<FaceShaper> {
  const key = instance(name, weight);
  let shaper = shapers.get(key);
  if (!shaper) {
    shaper = openFace(name, weight).catch((error: unknown) => {
      shapers.delete(key);
      throw error;
    });
    shapers.set(key, shaper);
  }
  return shaper;
}
