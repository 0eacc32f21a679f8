import { afterEach, describe, expect, test, vi } from "vitest";
import { loadFonts, type FontFile } from "./fonts";

/** A stand-in for the engine's faces: each load settles when the test says so. */
class FakeFace {
  static made: FakeFace[] = [];
  loadCalled = false;
  private settle!: { ok: () => void; fail: () => void };
  private readonly loading = new Promise<FakeFace>((ok, fail) => {
    this.settle = { ok: () => ok(this), fail: () => fail(new Error("bad font")) };
  });
  constructor(
    readonly family: string,
    readonly source: string,
    readonly descriptors: FontFaceDescriptors,
  ) {
    FakeFace.made.push(this);
  }
  load(): Promise<FakeFace> {
    this.loadCalled = true;
    return this.loading;
  }
  finish(ok: boolean): void {
    if (ok) this.settle.ok();
    else this.settle.fail();
  }
}

function useFakeEngine(): FakeFace[] {
  FakeFace.made = [];
  const registered: FakeFace[] = [];
  vi.stubGlobal("FontFace", FakeFace);
  vi.stubGlobal("document", { fonts: { add: (face: FakeFace) => registered.push(face) } });
  return registered;
}

const file = (family: string, url: string, beforeFirstFrame: boolean): FontFile => ({
  family,
  weight: "400",
  url,
  unicodeRange: "U+0600-06FF",
  beforeFirstFrame,
});

afterEach(() => {
  vi.unstubAllGlobals();
});

describe("loadFonts", () => {
  test("waits for the first-frame faces only; the others are registered at once and not fetched", async () => {
    const registered = useFakeEngine();
    let done = false;
    const files = [file("Kufi", "/k.woff2", true), file("Naskh", "/n.woff2", false)];
    const result = loadFonts(files).then((count) => {
      done = true;
      return count;
    });
    await Promise.resolve();
    const [kufi, naskh] = FakeFace.made;
    expect(naskh.loadCalled).toBe(false);
    expect(registered).toEqual([naskh]);
    expect(done).toBe(false);

    kufi.finish(true);
    expect(await result).toBe(1);
    expect(registered).toEqual([naskh, kufi]);
    expect(kufi.source).toBe('url("/k.woff2") format("woff2")');
  });

  test("a face that fails is left out without failing the others", async () => {
    const registered = useFakeEngine();
    const result = loadFonts([file("Kufi", "/a.woff2", true), file("Kufi", "/b.woff2", true)]);
    FakeFace.made[0].finish(false);
    FakeFace.made[1].finish(true);
    expect(await result).toBe(1);
    expect(registered.map((face) => face.source)).toEqual(['url("/b.woff2") format("woff2")']);
  });

  test("a face that never arrives holds the first frame only for the bound, and swaps in when it comes", async () => {
    vi.useFakeTimers();
    try {
      const registered = useFakeEngine();
      let count: number | undefined;
      void loadFonts(
        [file("Kufi", "/slow.woff2", true), file("Kufi", "/ok.woff2", true)],
        1500,
      ).then((n) => (count = n));
      FakeFace.made[1].finish(true);
      await vi.advanceTimersByTimeAsync(1499);
      expect(count).toBeUndefined();
      await vi.advanceTimersByTimeAsync(1);
      expect(count).toBe(1);
      expect(registered.map((face) => face.source)).toEqual(['url("/ok.woff2") format("woff2")']);

      FakeFace.made[0].finish(true);
      await vi.advanceTimersByTimeAsync(0);
      expect(registered.map((face) => face.source)).toEqual([
        'url("/ok.woff2") format("woff2")',
        'url("/slow.woff2") format("woff2")',
      ]);
    } finally {
      vi.useRealTimers();
    }
  });

  test("without a font engine (plain node) nothing happens", async () => {
    expect(await loadFonts()).toBe(0);
  });
});
