// A stand-in for the engine's visibility observer: the test says which elements are in view.
export class ScriptedVisibility {
  static all: ScriptedVisibility[] = [];
  readonly watched = new Set<Element>();
  constructor(
    private readonly report: IntersectionObserverCallback,
    readonly options: IntersectionObserverInit = {},
  ) {
    ScriptedVisibility.all.push(this);
  }
  observe(element: Element) {
    this.watched.add(element);
  }
  unobserve(element: Element) {
    this.watched.delete(element);
  }
  disconnect() {
    this.watched.clear();
  }
  takeRecords() {
    return [];
  }
  /**
   * Reports the given elements as wholly inside (true) or out of (false) a body 500 px high, or
   * with the part of the element (ratio) and the height inside it given.
   */
  show(changes: ReadonlyArray<[Element, boolean | { ratio: number; height: number }]>) {
    const entries = changes
      .filter(([element]) => this.watched.has(element))
      .map(([target, seen]) => {
        const { ratio, height } =
          typeof seen === "boolean" ? { ratio: seen ? 1 : 0, height: seen ? 100 : 0 } : seen;
        return {
          target,
          isIntersecting: ratio > 0,
          intersectionRatio: ratio,
          intersectionRect: { height } as DOMRectReadOnly,
          rootBounds: { height: 500 } as DOMRectReadOnly,
        } as IntersectionObserverEntry;
      });
    this.report(entries, this as unknown as IntersectionObserver);
  }
  static latest(): ScriptedVisibility {
    return ScriptedVisibility.all[ScriptedVisibility.all.length - 1];
  }
}
