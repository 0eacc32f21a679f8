// @vitest-environment happy-dom
import { act, cleanup, fireEvent, screen } from "@testing-library/preact";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { AppFrame } from "./AppFrame";
import { frameTab } from "./frame_tab";
import { SET_ASIDE_TEXT, UNSAVED_TEXT } from "./StorageNotice";
import { SETTINGS_KEY } from "../models/settings";
import { breakStorage } from "../testing/broken_storage";
import { createTestServices, renderWithServices } from "../testing/test_services";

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
    expect(shown()).toEqual([UNSAVED_TEXT]);
    expect(screen.getByRole("status").textContent).toContain(UNSAVED_TEXT);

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
    expect(shown()).toEqual([SET_ASIDE_TEXT]);
    fireEvent.click(screen.getByRole("button", { name: "إغلاق" }));
    expect(shown()).toEqual([]);
  });
});
