import { describe, expect, it, vi } from "vitest";
import { createQuranLoader, QURAN_TEXT_URL, SEARCH_INDEX_URL } from "./load";
import { readUiFile } from "./testing/data_files";

describe("createQuranLoader", () => {
  it("fetches both files once, shares the pending load and keeps the data", async () => {
    const read = vi.fn(async (url: string) => readUiFile(url));
    const loader = createQuranLoader(read);
    expect(loader.loaded()).toBeUndefined();
    const [first, second] = await Promise.all([loader.load(), loader.load()]);
    expect(first).toBe(second);
    expect(await loader.load()).toBe(first);
    expect(loader.loaded()).toBe(first);
    expect(read.mock.calls.map(([url]) => url).sort()).toEqual(
      [QURAN_TEXT_URL, SEARCH_INDEX_URL].sort(),
    );
    expect(first.text.verses).toHaveLength(6236);
    expect(first.search[7]).toBe("الم");
  });

  it("remembers a failure and does not try again", async () => {
    const read = vi.fn(async (url: string) => {
      if (url === SEARCH_INDEX_URL) throw new Error("HTTP 404");
      return readUiFile(url);
    });
    const loader = createQuranLoader(read);
    await expect(loader.load()).rejects.toThrow("HTTP 404");
    await expect(loader.load()).rejects.toThrow("HTTP 404");
    expect(read).toHaveBeenCalledTimes(2);
    expect(loader.loaded()).toBeUndefined();
  });

  it("refuses a file that lost its one-verse-per-line shape", async () => {
    const loader = createQuranLoader(async (url) =>
      url === QURAN_TEXT_URL ? readUiFile(url) + "\nextra" : readUiFile(url),
    );
    await expect(loader.load()).rejects.toThrow("Quran text: 6237 lines instead of 6236");
  });
});
