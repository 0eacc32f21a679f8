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
  /** Reports the given elements as entering (true) or leaving (false) the view. */
  show(changes: ReadonlyArray<[Element, boolean]>) {
    const entries = changes
      .filter(([element]) => this.watched.has(element))
      .map(([target, isIntersecting]) => ({ target, isIntersecting }) as IntersectionObserverEntry);
    this.report(entries, this as unknown as IntersectionObserver);
  }
  static latest(): ScriptedVisibility {
    return ScriptedVisibility.all[ScriptedVisibility.all.length - 1];
  }
}
