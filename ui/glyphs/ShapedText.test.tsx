// @vitest-environment happy-dom
import { act, cleanup, render, waitFor } from "@testing-library/preact";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ScriptedVisibility } from "../quran/testing/visibility";
import { render as renderInto } from "preact";
import { fontFetch, marksDrawnPlain } from "./testing";

const VERSE = "قُلۡ هُوَ ٱللَّهُ أَحَدٌ\u00A0١";

// each case opens the faces afresh, as a new page would
const fresh = async () => {
  vi.resetModules();
  return import("./index");
};

beforeEach(() => {
  ScriptedVisibility.all = [];
  vi.stubGlobal("IntersectionObserver", ScriptedVisibility);
  vi.stubGlobal("fetch", vi.fn(fontFetch));
});

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  window.history.replaceState(null, "", "/");
});

const words = (element: Element) => [...element.querySelectorAll(".glyph-word")];

describe("ShapedText", () => {
  it("draws each word's outlines over the real text, which alone is read and copied", async () => {
    const { ShapedText } = await fresh();
    const { container } = render(<ShapedText as="p" face="quran" text={VERSE} />);
    const p = container.querySelector("p")!;
    await waitFor(() => expect(p.hasAttribute("data-drawn")).toBe(true));
    expect(p.textContent).toBe(VERSE);
    expect(words(p).map((w) => w.textContent)).toEqual(["قُلۡ", "هُوَ", "ٱللَّهُ", "أَحَدٌ\u00A0١"]);
    for (const word of words(p)) {
      const svg = word.querySelector("svg")!;
      expect(svg.getAttribute("aria-hidden")).toBe("true");
      expect(svg.getAttribute("viewBox")).toMatch(/^0 0 \d+ 2048$/);
      expect(svg.querySelector("path")!.getAttribute("d")).toMatch(/^M[\d. ]+m[-\d. ]+[lqc]/);
    }
    expect(p.style.fontFamily).toBe("KFGQPCHafs, serif");
  });

  it("draws an interface text at the weight it is given or the weight of the text around it", async () => {
    const { ShapedText } = await fresh();
    const text = "تعذّر التحميل.";
    const { container } = render(
      <>
        <ShapedText face="interface" text={text} />
        <ShapedText face="interface" weight={700} text={text} />
        <b style={{ fontWeight: 700 }}>
          <ShapedText face="interface" text={text} />
        </b>
      </>,
    );
    const shaped = [...container.querySelectorAll<HTMLElement>(".shaped-text")];
    for (const element of shaped)
      await waitFor(() => expect(element.hasAttribute("data-drawn")).toBe(true));
    expect(shaped.map((e) => e.style.fontWeight)).toEqual(["", "700", ""]);
    const paths = (e: Element) => [...e.querySelectorAll("path")].map((p) => p.getAttribute("d"));
    const [regular, bold, inBold] = shaped.map(paths);
    expect(bold).toHaveLength(2);
    expect(bold[1]).not.toBe(regular[1]);
    expect(inBold).toEqual(bold);
    // both weights from one reading of the face's two files
    expect(vi.mocked(fetch).mock.calls.length).toBe(2);
  });

  it("inside a window, draws only near the view and lets the outlines go far from it", async () => {
    const { GlyphWindow, ShapedText } = await fresh();
    const { container } = render(
      <div style={{ overflowY: "auto" }}>
        <GlyphWindow>
          <ShapedText face="quran" text={VERSE} />
        </GlyphWindow>
      </div>,
    );
    const span = container.querySelector(".shaped-text")!;
    const observer = (margin: string) =>
      ScriptedVisibility.all.find((o) => o.options.rootMargin === margin)!;
    expect(ScriptedVisibility.all.map((o) => o.options.root)).toEqual([
      container.firstChild,
      container.firstChild,
    ]);
    expect(span.classList.contains("shaped-waiting")).toBe(true);
    expect(fetch).not.toHaveBeenCalled();

    act(() => observer("100% 0px").show([[span, true]]));
    await waitFor(() => expect(words(span)).toHaveLength(4));
    // drawn as it came near: a path per glyph, the same drawing as a word's one path
    const whole = render(<ShapedText as="p" face="quran" text={VERSE} />).container;
    await waitFor(() => expect(whole.querySelector("[data-drawn]")).not.toBeNull());
    const byGlyph = (word: Element) =>
      [...word.querySelectorAll("path")]
        .map((p) => {
          const [, x, y] = /^translate\((\S+) (\S+)\)$/.exec(p.getAttribute("transform")!)!;
          return `M${x} ${y}${p.getAttribute("d")}`;
        })
        .join("");
    expect(words(span).map(byGlyph)).toEqual(
      // less the bare moves to glyphs without ink (the space before the verse's number)
      words(whole).map((w) =>
        w
          .querySelector("path")!
          .getAttribute("d")!
          .replace(/M[\d. ]+(?=M|$)/g, ""),
      ),
    );
    const glyphPaths = span.querySelectorAll("path").length;
    expect(glyphPaths).toBeGreaterThan(4);
    // still within three screens: kept
    act(() => observer("100% 0px").show([[span, false]]));
    expect(words(span)).toHaveLength(4);
    const { spareGlyphPaths } = await import("./glyph_paths");
    const spareBefore = spareGlyphPaths();
    act(() => observer("300% 0px").show([[span, false]]));
    expect(words(span)).toHaveLength(0);
    expect(span.textContent).toBe(VERSE);
    // the glyphs' elements wait for the next words, and drawing again takes them
    expect(spareGlyphPaths()).toBe(spareBefore + glyphPaths);
    act(() => observer("100% 0px").show([[span, true]]));
    await waitFor(() => expect(words(span)).toHaveLength(4));
    expect(spareGlyphPaths()).toBe(spareBefore);
  });

  it("shows plain text when the face cannot be loaded, and when plain text is asked for", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    vi.stubGlobal(
      "fetch",
      vi.fn(async () => new Response(null, { status: 404 })),
    );
    let { ShapedText } = await fresh();
    const failed = render(<ShapedText face="naskh" text="سُبْحَانَ اللَّهِ" />).container;
    await waitFor(() => expect(failed.querySelector(".shaped-plain")).not.toBeNull());
    expect(failed.textContent).toBe("سُبْحَانَ اللَّهِ");
    expect(error).toHaveBeenCalledWith(expect.stringMatching(/plain text: .*HTTP 404/));

    window.history.replaceState(null, "", "/?text=plain");
    vi.stubGlobal("fetch", vi.fn(fontFetch));
    ({ ShapedText } = await fresh());
    const plain = render(<ShapedText face="quran" text={VERSE} />).container;
    expect(plain.querySelector(".shaped-plain")?.textContent).toBe(VERSE);
    expect(fetch).not.toHaveBeenCalled();
    error.mockRestore();
  });

  it("is where every interface text with marks is drawn, which the tests' watch holds to", async () => {
    const { InterfaceText } = await fresh();
    // kept out of the document, which the watch looks at
    const page = document.createElement("div");
    renderInto(
      <>
        <p>تعذّر الحفظ</p>
        <InterfaceText as="p" text="لاحقاً" />
        <InterfaceText as="p" text="نورفيا" />
        <select>
          <option>تلقائياً</option>
        </select>
      </>,
      page,
    );
    expect(marksDrawnPlain([page])).toEqual(["تعذّر الحفظ"]);
    expect(page.querySelectorAll(".shaped-text")).toHaveLength(1);
    renderInto(null, page);
  });

  it("marks the stretches asked for behind the drawn words, and in plain text", async () => {
    // from the second word into the third, through the space between them, up to its «ه»
    const [second, third] = VERSE.split(" ").slice(1, 3);
    const start = VERSE.indexOf(second);
    const end = VERSE.indexOf("ه", VERSE.indexOf(third));
    const marked = [{ start, end }];
    const marks = (element: Element) =>
      [...element.querySelectorAll("mark.glyph-mark")].map((m) => m.textContent).join("|");
    const { ShapedText } = await fresh();
    const drawn = render(<ShapedText as="p" face="quran" text={VERSE} marked={marked} />).container;
    const p = drawn.querySelector("p")!;
    await waitFor(() => expect(p.hasAttribute("data-drawn")).toBe(true));
    // the marks sit in the words' real text, under their outlines, and the text reads as before;
    // a word marked in part is marked whole, so its real text stays one joined piece
    expect(marks(p)).toBe(`${second}| |${third}`);
    expect(p.querySelectorAll(".glyph-word mark")).toHaveLength(2);
    expect(p.textContent).toBe(VERSE);
    expect(words(p).every((w) => w.querySelector("svg path")!.getAttribute("d"))).toBe(true);

    window.history.replaceState(null, "", "/?text=plain");
    const Plain = (await fresh()).ShapedText;
    const shown = render(<Plain face="quran" text={VERSE} marked={marked} />).container;
    expect(marks(shown)).toBe(VERSE.slice(start, end));
    expect(shown.textContent).toBe(VERSE);
  });
});
