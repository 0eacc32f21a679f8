// @vitest-environment happy-dom
import { act, cleanup, fireEvent, screen } from "@testing-library/preact";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { AppFrame } from "./AppFrame";
import { frameTab } from "./frame_tab";
import { SETTINGS_STORAGE_TEXTS } from "./StorageNotice";
import { SETTINGS_KEY } from "../models/settings";
import { breakStorage } from "../testing/broken_storage";
import { createTestServices, renderWithServices } from "../testing/test_services";
import { ADHKAR_STORAGE_TEXTS, AdhkarTab } from "../../adhkar/AdhkarTab";
import { createAdhkarStores } from "../../adhkar/stores";
import { AZKAR_KEY, stepTextSize } from "../../adhkar/text_size";
import { QURAN_STORAGE_TEXTS, QuranTab } from "../../quran/QuranTab";
import { createQuranServices } from "../../quran/quran_services";
import { shippedQuranLoader } from "../../quran/testing/data_files";
import { QURAN_KEY, toggleBookmark } from "../../quran/reading_state";

const page = frameTab<"only">({
  id: "t",
  label: "t",
  icon: () => <svg />,
  firstPage: "only",
  renderPage: () => <button type="button">صفحة</button>,
});

function startFrame() {
  const services = createTestServices();
  renderWithServices(<AppFrame tabs={[page]} />, services);
  return services.settings;
}

const shown = () =>
  [...document.querySelectorAll(".storage-notice span")].map((n) => n.textContent);

beforeEach(() => localStorage.clear());
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

describe("the storage notice in the frame", () => {
  it("tells of refused saves once per run, and goes when a save gets through", () => {
    const settings = startFrame();
    expect(shown()).toEqual([]);

    breakStorage("setItem");
    fireEvent.click(screen.getByText("صفحة")); // the frame stays usable underneath
    act(() => settings.set({ volume: 0.4 }));
    expect(shown()).toEqual([SETTINGS_STORAGE_TEXTS.unsaved]);
    expect(screen.getByRole("status").textContent).toContain(SETTINGS_STORAGE_TEXTS.unsaved);

    vi.unstubAllGlobals();
    act(() => settings.set({ volume: 0.5 }));
    expect(shown()).toEqual([]);

    breakStorage("setItem");
    act(() => settings.set({ volume: 0.6 }));
    expect(shown()).toEqual([]);
    expect(settings.get().volume).toBe(0.6);
  });

  it("can be closed while saves still fail, and stays closed", () => {
    const settings = startFrame();
    breakStorage("setItem");
    act(() => settings.set({ clock: "24h" }));
    fireEvent.click(screen.getByRole("button", { name: "إغلاق" }));
    act(() => settings.set({ clock: "12h" }));
    expect(shown()).toEqual([]);
  });

  it("tells that an unreadable record was kept aside, until closed", () => {
    localStorage.setItem(SETTINGS_KEY, '{"location":{"city"');
    startFrame();
    expect(shown()).toEqual([SETTINGS_STORAGE_TEXTS.setAside]);
    fireEvent.click(screen.getByRole("button", { name: "إغلاق" }));
    expect(shown()).toEqual([]);
  });
});

describe("the storage notice at the head of a page that owns a record", () => {
  const cases = [
    {
      page: "the Quran tab (bookmarks and reading place)",
      key: QURAN_KEY,
      texts: QURAN_STORAGE_TEXTS,
      open() {
        const quran = createQuranServices(createTestServices().bridge, shippedQuranLoader());
        renderWithServices(<QuranTab active services={quran} />, createTestServices());
        return () => toggleBookmark(quran.reading, 2, 255);
      },
    },
    {
      page: "the adhkar tab (text size)",
      key: AZKAR_KEY,
      texts: ADHKAR_STORAGE_TEXTS,
      open() {
        const stores = createAdhkarStores();
        renderWithServices(<AdhkarTab stores={stores} />, createTestServices());
        return () => stepTextSize(1, stores.prefs);
      },
    },
  ];

  it.each(cases)(
    "$page tells of an unreadable record, then of refused saves",
    ({ key, texts, open }) => {
      localStorage.setItem(key, "{broken");
      const change = open();
      expect(shown()).toEqual([texts.setAside]);
      fireEvent.click(screen.getByRole("button", { name: "إغلاق" }));
      expect(shown()).toEqual([]);

      breakStorage("setItem");
      act(change);
      expect(shown()).toEqual([texts.unsaved]);
    },
  );

  it.each(cases)("$page shows nothing while storage keeps everything", ({ open }) => {
    act(open());
    expect(document.querySelector(".storage-notices")).toBeNull();
  });
});
