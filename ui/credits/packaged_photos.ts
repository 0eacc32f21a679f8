// The photograph images this build packages: every JPEG in the images folder, named by the
// photograph's id. The folder is `credits/images/` unless the build names another
// (NOORVIA_PHOTOS_DIR, see vite.config.ts).
import { joinPhotographs, PHOTOGRAPHS, type ShownPhotograph } from "./photographs";

const files = import.meta.glob<string>("@photos/*.{jpg,jpeg,JPG,JPEG}", {
  eager: true,
  query: "?url",
  import: "default",
});

/** id → address inside the interface, from the packaged files' names. */
export function imagesById(paths: Readonly<Record<string, string>>): Record<string, string> {
  const images: Record<string, string> = {};
  for (const [path, url] of Object.entries(paths)) {
    const id = /([^/]+)\.jpe?g$/i.exec(path)?.[1];
    if (id) images[id] = url;
  }
  return images;
}

/** The catalogue joined with the packaged images, made once when the page starts. */
export function packagedPhotographs(): ShownPhotograph[] {
  return joinPhotographs(PHOTOGRAPHS, imagesById(files));
}
