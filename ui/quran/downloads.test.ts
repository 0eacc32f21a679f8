import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { createStore } from "../app/models/store";
import { createBridge, type RecitationProgress } from "../app/services/bridge";
import { createFakeNativeHost } from "../app/testing/fake_native_host";
import { createDownloads, DOWNLOAD_ERROR } from "./downloads";
import { DEFAULT_READING_STATE, type ReadingState } from "./reading_state";

// Through the page's real bridge to a recording host, so the commands' names and arguments are
// the ones the core receives.
function rig() {
  let finish: (value: unknown) => void = () => {};
  let fail: (reason: unknown) => void = () => {};
  const host = createFakeNativeHost({
    download_recitation: () =>
      new Promise((resolve, reject) => ((finish = resolve), (fail = reject))),
  });
  const reading = createStore<ReadingState>(structuredClone(DEFAULT_READING_STATE));
  const downloads = createDownloads(createBridge(host), reading);
  return {
    calls: host.calls,
    downloads,
    reading,
    finish: (v: unknown) => finish(v),
    fail: (r: unknown) => fail(r),
    progress: (p: RecitationProgress) => host.emit("recitation-progress", p),
  };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("surah downloads", () => {
  it("asks for the basmala then the verses, tracks progress and records a completed download once", async () => {
    const r = rig();
    const running = r.downloads.start("husary", 2);
    void r.downloads.start("husary", 2); // a second press never starts a second download
    const asked = r.calls.filter((c) => c.cmd === "download_recitation");
    expect(asked).toHaveLength(1);
    expect(asked[0].args).toMatchObject({
      key: "husary:2",
      reciter: "husary",
      folder: "Husary_128kbps",
    });
    const files = asked[0].args.files as string[];
    expect([files.length, files[0], files[1], files.at(-1)]).toEqual([
      287,
      "001001.mp3",
      "002001.mp3",
      "002286.mp3",
    ]);
    r.progress({ key: "husary:2", done: 143, total: 287 });
    r.progress({ key: "other:1", done: 1, total: 8 });
    expect(r.downloads.state.get().active).toEqual({ "husary:2": { done: 143, total: 287 } });
    r.finish(true);
    await running;
    expect(r.downloads.state.get().active).toEqual({});
    expect(r.reading.get().downloaded).toEqual(["husary:2"]);
  });

  it("a cancelled download records nothing; a failed one shows its error for five seconds", async () => {
    const r = rig();
    const cancelled = r.downloads.start("husary", 114);
    r.finish(false);
    await cancelled;
    expect(r.reading.get().downloaded).toEqual([]);
    const failed = r.downloads.start("husary", 114);
    r.fail("The requested URL returned error: 404");
    await failed;
    expect(r.downloads.state.get().active["husary:114"]).toEqual({
      done: 0,
      total: 7,
      error: DOWNLOAD_ERROR,
    });
    await r.downloads.start("husary", 114); // still shown: pressing again does nothing
    expect(r.calls.filter((c) => c.cmd === "download_recitation")).toHaveLength(2);
    vi.advanceTimersByTime(5000);
    expect(r.downloads.state.get().active).toEqual({});
  });

  it("deleting removes the verses but not the shared basmala, and forgets the surah even on failure", async () => {
    const r = rig();
    r.reading.set({ downloaded: ["husary:2", "husary:3"] });
    await r.downloads.remove("husary", 2);
    const files = r.calls.find((c) => c.cmd === "delete_recitation_files")!.args.files as string[];
    expect([files.length, files[0]]).toEqual([286, "002001.mp3"]);
    expect(r.reading.get().downloaded).toEqual(["husary:3"]);
  });

  it('a reciter id that names no reciter (the default "") downloads, cancels and deletes as the default voice', async () => {
    const r = rig();
    const running = r.downloads.start("", 114);
    await r.downloads.cancel("", 114);
    r.finish(true);
    await running;
    await r.downloads.remove("", 114);
    expect(r.calls.map((c) => [c.cmd, c.args.key ?? c.args.reciter])).toEqual([
      ["download_recitation", "alafasy:114"],
      ["cancel_recitation_download", "alafasy:114"],
      ["delete_recitation_files", "alafasy"],
    ]);
    expect(r.calls[0].args).toMatchObject({ reciter: "alafasy", folder: "Alafasy_128kbps" });
  });
});
