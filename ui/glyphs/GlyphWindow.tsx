// Long lists draw outlines only for texts near the scroller's view and drop them again once
// far from it, so a long surah costs about one screen's worth of outlines.
import { createContext, type ComponentChildren, type RefObject } from "preact";
import { useContext, useEffect, useMemo, useState } from "preact/hooks";

/** Texts within a screen above or below the view are drawn... */
export const NEAR_MARGIN = "100% 0px";
/** ...and let go once three screens away. */
export const FAR_MARGIN = "300% 0px";

type Listener = (near: boolean) => void;

/**
 * Attributes of a block whose shaped texts are drawn and let go together, as the block comes
 * near: `<article {...GLYPH_ITEM}>`.
 */
export const GLYPH_ITEM = { "data-glyph-item": "" } as const;

function scrollerOf(element: Element): Element | null {
  for (let node = element.parentElement; node; node = node.parentElement) {
    const { overflowY } = getComputedStyle(node);
    if (overflowY === "auto" || overflowY === "scroll") return node;
  }
  return null;
}

class NearWatcher {
  private near?: IntersectionObserver;
  private far?: IntersectionObserver;
  private readonly listeners = new Map<Element, Set<Listener>>();

  constructor(private readonly root?: RefObject<Element>) {}

  private observers(first: Element): [IntersectionObserver, IntersectionObserver] {
    if (!this.near || !this.far) {
      const root = this.root?.current ?? scrollerOf(first);
      const tell = (near: boolean) => (entries: IntersectionObserverEntry[]) => {
        for (const entry of entries)
          if (entry.isIntersecting === near)
            for (const listener of this.listeners.get(entry.target) ?? []) listener(near);
      };
      this.near = new IntersectionObserver(tell(true), { root, rootMargin: NEAR_MARGIN });
      this.far = new IntersectionObserver(tell(false), { root, rootMargin: FAR_MARGIN });
    }
    return [this.near, this.far];
  }

  watch(element: Element, listener: Listener): () => void {
    // A block that skips laying out its contents while out of sight (content-visibility) hides
    // them from the observers too, so a text inside one is watched through the block.
    const target = element.closest("[data-glyph-item]") ?? element;
    const observers = this.observers(target);
    let listeners = this.listeners.get(target);
    if (!listeners) {
      listeners = new Set();
      this.listeners.set(target, listeners);
      for (const observer of observers) observer.observe(target);
    }
    listeners.add(listener);
    return () => {
      listeners.delete(listener);
      if (listeners.size > 0) return;
      this.listeners.delete(target);
      for (const observer of observers) observer.unobserve(target);
    };
  }

  stop() {
    this.near?.disconnect();
    this.far?.disconnect();
  }
}

const WindowContext = createContext<NearWatcher | null>(null);

/**
 * Shaped texts inside are drawn only near the view of `root` (by default the nearest scrolling
 * ancestor of the first text).
 */
export function GlyphWindow({
  root,
  children,
}: {
  root?: RefObject<Element>;
  children: ComponentChildren;
}) {
  const watcher = useMemo(
    () => (typeof IntersectionObserver === "undefined" ? null : new NearWatcher(root)),
    [],
  );
  useEffect(() => () => watcher?.stop(), [watcher]);
  return <WindowContext.Provider value={watcher}>{children}</WindowContext.Provider>;
}

/** Whether the text is inside a `GlyphWindow`, drawn as it comes near. */
export const useInGlyphWindow = (): boolean => useContext(WindowContext) !== null;

/**
 * Whether the element is near the view of the window it is in; always, outside any window.
 * `atFirst` counts it as near until the window first says otherwise (a text known to open in
 * view is then drawn in the first frame, not a frame after the window has looked).
 */
export function useNearView(element: RefObject<Element>, atFirst = false): boolean {
  const watcher = useContext(WindowContext);
  const [near, setNear] = useState(watcher === null || atFirst);
  useEffect(() => {
    if (!watcher || !element.current) return;
    return watcher.watch(element.current, setNear);
  }, [watcher]);
  return near;
}
