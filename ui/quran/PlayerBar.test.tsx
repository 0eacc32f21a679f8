// @vitest-environment happy-dom
import { act, cleanup, fireEvent, screen } from "@testing-library/preact";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { DEFAULT_SETTINGS } from "../app/models/settings";
import { createTestServices, renderWithServices } from "../app/testing/test_services";
import { DOWNLOAD_ERROR } from "./downloads";
import { NO_CONNECTION_ERROR } from "./player";
import { PlayerBar } from "./PlayerBar";
import type { QuranServices } from "./quran_services";
import { FakeClock } from "./testing/fake_sound_clock";
import { freshQuranServices, inQuranTab } from "./testing/quran_services";

// An audio element with no network under it: every recording it is asked to play fails.
class OfflineAudio extends EventTarget {
  src = "";
  preload = "";
  play() {
    queueMicrotask(() => this.dispatchEvent(new Event("error")));
    return Promise.resolve();
  }
  pause() {}
  load() {}
  removeAttribute() {}
}

const services = createTestServices({
  recitation_paths: ({ files }: { files: string[] }) => files.map(() => null),
});
let quran: QuranServices;
let download: { resolve: (stored: boolean) => void; reject: (reason: string) => void };

beforeEach(() => {
  vi.stubGlobal("Audio", OfflineAudio);
  vi.stubGlobal("AudioContext", FakeClock);
  services.settings.set(structuredClone(DEFAULT_SETTINGS));
  services.host.answers.download_recitation = () =>
    new Promise((resolve, reject) => (download = { resolve, reject }));
  quran = freshQuranServices(services.bridge);
});
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

const settle = () => act(async () => await new Promise((r) => setTimeout(r, 0)));
const status = () => document.querySelector(".player-status");
const bar = (surah: number) =>
  inQuranTab(quran, <PlayerBar surah={surah} currentAyah={1} open={() => {}} />);

async function playOffline(surah: number) {
  const view = renderWithServices(bar(surah), services);
  fireEvent.click(screen.getByRole("button", { name: "تشغيل" }));
  await settle();
  await settle();
  expect(status()?.textContent).toBe(NO_CONNECTION_ERROR);
  expect(status()?.classList.contains("error")).toBe(true);
  return view;
}

describe("the player bar offline", () => {
  it("says the connection is missing and puts the message away on leaving the surah", async () => {
    const view = await playOffline(114);
    view.rerender(bar(113));
    expect(status()?.textContent).toBe("عبر الإنترنت");
    view.rerender(bar(114));
    expect(status()?.textContent).toBe("عبر الإنترنت");
  });

  it("a download after the failure shows its own progress, then its own error", async () => {
    await playOffline(114);
    fireEvent.click(screen.getByRole("button", { name: "تحميل السورة" }));
    await settle();
    expect(status()?.textContent).toBe("تحميل السورة ٠٪");
    await act(async () => download.reject("Could not connect to server"));
    await settle();
    expect(status()?.textContent).toBe(DOWNLOAD_ERROR);
  });

  it("a completed download puts away the failure it mends", async () => {
    await playOffline(114);
    // downloaded meanwhile from another page of the tab
    const running = quran.downloads.start(quran.reading.get().reciterId, 114);
    await settle();
    expect(status()?.textContent).toBe(NO_CONNECTION_ERROR);
    await act(async () => {
      download.resolve(true);
      await running;
    });
    expect(status()?.textContent).toBe("محمّلة، تعمل بدون إنترنت");
  });
});
