// Words drawn as a long text scrolls past get one path element per glyph, each given the
// glyph's outline as it is kept once per glyph, and the elements of words let go are used
// again. Every path element, its parsed outline and the path data of a whole word are memory
// the web view keeps once it has been used, even after the words are gone: a word's own path
// data, built for each word that came near, grew with every screen scrolled. Glyph outlines
// are shared strings, and reused elements make little that is new.
import type { PlacedOutline } from "./outlines";

const SVG = "http://www.w3.org/2000/svg";

/** Path elements of words let go, kept for the next words: a few screens of glyphs. */
const SPARE_LIMIT = 4000;
const spare: SVGPathElement[] = [];

/** How many path elements wait to be used again (for tests). */
export const spareGlyphPaths = (): number => spare.length;

/** Draws each outline in `box` as a path of its own; the returned function takes them away. */
export function drawGlyphPaths(box: SVGElement, outlines: readonly PlacedOutline[]): () => void {
  const drawn: SVGPathElement[] = [];
  for (const { path, x, y } of outlines) {
    const element = spare.pop() ?? document.createElementNS(SVG, "path");
    element.setAttribute("d", path);
    element.setAttribute("transform", `translate(${x} ${y})`);
    box.appendChild(element);
    drawn.push(element);
  }
  return () => {
    for (const element of drawn) {
      element.remove();
      if (spare.length < SPARE_LIMIT) spare.push(element);
    }
  };
}
