// Vowelled text drawn from the shaper's outlines. The real text stays in the page, invisible,
// and does the layout, line breaking, justification, selection, copying and reading aloud;
// each word is a box of its own, and the outlines of its glyphs are drawn over it.
import type { JSX } from "preact";
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from "preact/hooks";
import { openedFace, loadFace } from "./face_loader";
import { FACES, type FaceName } from "./faces";
import { drawGlyphPaths } from "./glyph_paths";
import { useInGlyphWindow, useNearView } from "./GlyphWindow";
import { MarkedText, type TextRange } from "./marked";
import {
  leftToRightRuns,
  shapedWordOutlines,
  shapedWordPath,
  type FaceShaper,
  type ShapedPiece,
  type ShapedWord,
} from "./shaper";
import { liftDrawingsWhileSelecting } from "./selection";
import { drawsOutlines } from "./switch";
import "./glyphs.css";

type Shaper = FaceShaper | "failed" | undefined;

/** The face's shaper at that weight once it is open (loading it when `wanted`), or "failed". */
function useFaceShaper(face: FaceName, weight: number | undefined, wanted: boolean): Shaper {
  const opened = openedFace(face, weight);
  const [shaper, setShaper] = useState<Shaper>(opened);
  const current = shaper === "failed" || shaper === opened ? shaper : opened;
  useEffect(() => {
    if (!wanted || current) return;
    let live = true;
    loadFace(face, weight).then(
      (opened) => live && setShaper(opened),
      (error: unknown) => {
        console.error(`vowelled text is drawn as plain text: ${String(error)}`);
        if (live) setShaper("failed");
      },
    );
    return () => {
      live = false;
    };
  }, [face, weight, wanted, current]);
  return current;
}

const CSS_WEIGHTS: Record<string, number> = { normal: 400, bold: 700 };

/**
 * The weight the element's text is laid out at, read once it is in the page (and again if the
 * text around it changes weight), while `wanted`.
 */
function useInheritedWeight(
  element: { current: HTMLElement | null },
  wanted: boolean,
): number | undefined {
  const [weight, setWeight] = useState<number>();
  useLayoutEffect(() => {
    if (!wanted || !element.current) return;
    const css = getComputedStyle(element.current).fontWeight;
    const read = CSS_WEIGHTS[css] ?? (Number(css) || 400);
    if (read !== weight) setWeight(read);
  });
  return wanted ? weight : undefined;
}

// The marks reaching into `word`, each widened to the run of letters it touches: cut inside a run,
// the real text under the outlines would be laid out as pieces that no longer join, wider than
// the drawn word. A no-break space (before a verse's number) still ends a run.
function wholeLetterRuns(word: ShapedWord, marked: readonly TextRange[]): readonly TextRange[] {
  if (marked.length === 0) return marked;
  const { text, start } = word;
  const end = start + text.length;
  const runs: TextRange[] = [];
  for (const range of marked) {
    if (range.end <= range.start || range.end <= start || range.start >= end) continue;
    let from = Math.max(range.start, start) - start;
    let to = Math.min(range.end, end) - start;
    while (from > 0 && !/\s/.test(text[from - 1])) from--;
    while (to < text.length && !/\s/.test(text[to])) to++;
    runs.push({ start: start + from, end: start + to });
  }
  return runs;
}

/**
 * A word's outlines over its real text: as one path (a text drawn as it first shows), or one
 * path per glyph (`byGlyph`: a text drawn as it comes near while a long list scrolls).
 */
function Word({
  word,
  marked,
  byGlyph,
}: {
  word: ShapedWord;
  marked: readonly TextRange[];
  byGlyph: boolean;
}) {
  const ink = useRef<SVGSVGElement>(null);
  // The outline data lives in the elements alone, set here and taken away when the word is let
  // go: a word let go leaves its elements to the script engine's collector, which may not come
  // round for a long while, and the outlines are most of what they would hold till then.
  useLayoutEffect(() => {
    const box = ink.current!;
    if (byGlyph) return drawGlyphPaths(box, shapedWordOutlines(word));
    const path = box.firstElementChild!;
    path.setAttribute("d", shapedWordPath(word));
    return () => path.removeAttribute("d");
  }, [word, byGlyph]);
  const em = word.font.upem;
  // as wide as the word, laid back over it: the outlines spill out of it, the layout does not
  const width = `${word.width / em}em`;
  return (
    <span class="glyph-word">
      <MarkedText text={word.text} offset={word.start} ranges={wholeLetterRuns(word, marked)} />
      <svg
        ref={ink}
        class="glyph-ink"
        viewBox={`0 0 ${word.width} ${em}`}
        style={{ width, marginInlineStart: `-${width}` }}
        aria-hidden="true"
        focusable="false"
      >
        {!byGlyph && <path />}
      </svg>
    </span>
  );
}

const NOTHING_MARKED: readonly TextRange[] = [];

// Where the white space at `index` begins in the line: just after the word before it.
function pieceStart(pieces: readonly ShapedPiece[], index: number): number {
  const before = pieces[index - 1];
  return before === undefined || typeof before === "string" ? 0 : before.start + before.text.length;
}

const piece = (
  pieces: readonly ShapedPiece[],
  index: number,
  marked: readonly TextRange[],
  byGlyph: boolean,
): JSX.Element => {
  const p = pieces[index];
  if (typeof p === "string")
    return <MarkedText key={index} text={p} offset={pieceStart(pieces, index)} ranges={marked} />;
  // a word none of the face's files can draw is left to the page's fallback fonts
  if (p.missing) return <MarkedText key={index} text={p.text} offset={p.start} ranges={marked} />;
  return <Word key={index} word={p} marked={marked} byGlyph={byGlyph} />;
};

/**
 * A shaped line's words. Each word is a box of its own, which the page orders as it orders
 * right-to-left text, so words that read left to right one after another (Latin, or set apart
 * as left to right) are held together in a left-to-right span.
 */
function Line({
  pieces,
  marked,
  byGlyph,
}: {
  pieces: ShapedPiece[];
  marked: readonly TextRange[];
  byGlyph: boolean;
}) {
  const out: (JSX.Element | string)[] = [];
  const runs = leftToRightRuns(pieces);
  for (let i = 0; i < pieces.length;) {
    const run = runs.get(i);
    if (run === undefined) {
      out.push(piece(pieces, i, marked, byGlyph));
      i++;
      continue;
    }
    out.push(
      <span key={i} dir="ltr">
        {pieces.slice(i, run).map((_, k) => piece(pieces, i + k, marked, byGlyph))}
      </span>,
    );
    i = run;
  }
  return <>{out}</>;
}

export interface ShapedTextProps extends Omit<
  JSX.HTMLAttributes<HTMLElement>,
  "children" | "style" | "as" | "class"
> {
  text: string;
  class?: string;
  face: FaceName;
  /** The element the text is: a span unless given. */
  as?: "span" | "p" | "div" | "strong" | "small" | "h1" | "h2" | "h3";
  style?: JSX.CSSProperties;
  /** Drawn at once, before its window has looked where it is: for a text that opens in view. */
  eager?: boolean;
  /**
   * The weight of a variable face (the interface face), laid out and drawn at it; without it
   * the text takes the weight of the text around it.
   */
  weight?: number;
  /** Stretches of `text` marked by a highlight behind them (the words a search found). */
  marked?: readonly TextRange[];
}

/**
 * `text` in `face`, its marks where the font puts them. Inside a `GlyphWindow` it is drawn only
 * near the view; until it is drawn the text keeps its place, invisible. With outlines switched
 * off, or if the face cannot be loaded, it is the page's plain text.
 */
export function ShapedText({
  text,
  face,
  as = "span",
  class: className,
  style,
  eager = false,
  weight,
  marked = NOTHING_MARKED,
  ...rest
}: ShapedTextProps) {
  const Tag = as;
  const element = useRef<HTMLElement>(null);
  const outlines = drawsOutlines();
  useEffect(liftDrawingsWhileSelecting, []);
  const near = useNearView(element, eager);
  // drawn as it comes near in a scrolling list, rather than with the list's first frame
  const byGlyph = useInGlyphWindow() && !eager;
  const variable = FACES[face].variable === true;
  const inherited = useInheritedWeight(element, variable && weight === undefined);
  const drawnWeight = variable ? (weight ?? inherited) : undefined;
  const known = !variable || drawnWeight !== undefined;
  const shaper = useFaceShaper(face, drawnWeight, outlines && near && known);
  const drawn = useMemo<ShapedPiece[] | null>(
    () => (outlines && near && known && shaper && shaper !== "failed" ? shaper.shape(text) : null),
    [outlines, near, known, shaper, text],
  );
  const plain = !outlines || shaper === "failed";
  const classes = [
    className,
    plain ? "shaped-plain" : drawn ? "shaped-text" : "shaped-text shaped-waiting",
  ]
    .filter(Boolean)
    .join(" ");
  return (
    <Tag
      {...rest}
      ref={element as never}
      class={classes}
      style={{ fontFamily: FACES[face].family, fontWeight: weight, ...style }}
      data-drawn={drawn ? "" : undefined}
    >
      {drawn ? (
        <Line pieces={drawn} marked={marked} byGlyph={byGlyph} />
      ) : (
        <MarkedText text={text} ranges={marked} />
      )}
    </Tag>
  );
}
