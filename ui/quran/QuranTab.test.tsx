// @vitest-environment happy-dom
import { cleanup, fireEvent, screen } from "@testing-library/preact";
import { afterEach, describe, expect, it, vi } from "vitest";
import { QuranTab } from "./QuranTab";
import { FakeClock } from "./testing/fake_sound_clock";
import { freshQuranServices } from "./testing/quran_services";
import { createTestServices, renderWithServices } from "../app/testing/test_services";

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe("QuranTab", () => {
  it("builds nothing before it is first shown, then keeps its reader while hidden", () => {
    const services = createTestServices();
    const quran = freshQuranServices(services.bridge);
    const { container, rerender } = renderWithServices(
      <QuranTab active={false} services={quran} />,
      services,
    );
    expect(container.innerHTML).toBe("");
    rerender(<QuranTab active services={quran} />);
    fireEvent.input(screen.getByRole("searchbox"), { target: { value: "كهف" } });
    fireEvent.click(document.querySelectorAll(".quran-row")[0]);
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("سورة الفاتحة");
    rerender(<QuranTab active={false} services={quran} />);
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("سورة الفاتحة");
    fireEvent.click(screen.getByRole("button", { name: "رجوع" }));
    // the library is built anew: empty search, the surah list
    expect(screen.getByRole<HTMLInputElement>("searchbox").value).toBe("");
    expect(document.querySelectorAll(".quran-row")).toHaveLength(114);
  });

  it("recites from a verse's menu with the tab's own player, playing what the core has stored", async () => {
    // the stored recording is never read here: only where it is taken from matters
    vi.stubGlobal("fetch", () => new Promise(() => {}));
    // stored verses play on the page's audio clock, which this engine lacks
    vi.stubGlobal("AudioContext", FakeClock);
    const services = createTestServices({
      recitation_paths: ({ files }: { files: string[] }) =>
        files.map((name) => (name === "112002.mp3" ? "/data/husary/112002.mp3" : null)),
    });
    const quran = freshQuranServices(services.bridge);
    quran.reading.set({ reciterId: "husary" });
    renderWithServices(<QuranTab active services={quran} />, services);
    fireEvent.click(document.querySelectorAll(".quran-row")[111]);
    fireEvent.click(document.querySelector('[data-ayah="2"]')!);
    fireEvent.click(screen.getByRole("button", { name: "تشغيل التلاوة من هذه الآية" }));
    await vi.waitFor(() => expect(quran.player.queue()).not.toHaveLength(0));
    expect(services.host.calls.find((c) => c.cmd === "recitation_paths")?.args).toEqual({
      reciter: "husary",
      files: ["112002.mp3", "112003.mp3", "112004.mp3"],
    });
    expect(quran.player.queue().map((item) => item.url.split("//")[0])).toEqual([
      "appfile:",
      "https:",
      "https:",
    ]);
    expect(quran.player.state.get()).toMatchObject({ surah: 112, ayah: 2 });
  });
});
