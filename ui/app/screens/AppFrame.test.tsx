// @vitest-environment happy-dom
import { act, cleanup, fireEvent, screen, waitFor } from "@testing-library/preact";
import { afterEach, describe, expect, it, vi } from "vitest";
import { AppFrame } from "./AppFrame";
import { frameTab } from "./frame_tab";
import { lazyTab } from "./lazy_tab";
import { appTabs } from "./tabs";
import { DEFAULT_SETTINGS } from "../models/settings";
import { DEFAULT_LOCATION } from "../models/home_model";
import { joinPhotographs, PHOTOGRAPHS } from "../../credits/photographs";
import { createTestServices, renderWithServices } from "../testing/test_services";
import { shippedQuranLoader } from "../../quran/testing/data_files";
import { shippedPlaceIndex } from "../places/testing/shipped_places";

const services = createTestServices();
const updateSettings = services.settings.set;
// the tabs' data from disk: drawing the frame reaches no server
const sources = {
  places: async () => shippedPlaceIndex(),
  quranText: shippedQuranLoader(),
};

// A home screen that throws while `failing.home` is set, as it did on a damaged record.
const failing = vi.hoisted(() => ({ home: false }));
vi.mock("./HomeScreen", async (importOriginal) => {
  const real = await importOriginal<typeof import("./HomeScreen")>();
  return {
    ...real,
    HomeScreen: (props: Parameters<typeof real.HomeScreen>[0]) => {
      if (failing.home) throw new TypeError("Cannot read properties of undefined");
      return <real.HomeScreen {...props} />;
    },
  };
});

afterEach(() => {
  cleanup();
  failing.home = false;
  vi.restoreAllMocks();
});

const visiblePage = () => document.querySelector("#panel-times > .stack-page:not([hidden])");

describe("AppFrame", () => {
  it("brings the day's times to the front when an adhan begins, from any tab or page", async () => {
    updateSettings(structuredClone(DEFAULT_SETTINGS));
    renderWithServices(<AppFrame tabs={appTabs(services.bridge, [], sources)} />, services);
    const tabs = screen.getAllByRole("tab");
    fireEvent.click(screen.getByRole("button", { name: "الإعدادات" }));
    fireEvent.click(tabs[2]);
    await act(async () => {
      services.host.emit("adhan", {
        id: 1,
        triggerAt: Date.now(),
        kind: "adhan",
        event: "asr",
        title: "حان الآن وقت صلاة العصر",
        body: "",
        sound: "bundled:nabawi",
        url: null,
      });
      services.host.emit("adhan-state", true);
    });
    expect(tabs.map((t) => t.getAttribute("aria-selected"))).toEqual(["true", "false", "false"]);
    expect(visiblePage()?.querySelector(".home")).not.toBeNull();
    expect(screen.getByRole("alertdialog").textContent).toContain("حان الآن وقت صلاة العصر");
  });

  it("draws the three tabs, icon over label, and only hides the others when switching", () => {
    updateSettings(structuredClone(DEFAULT_SETTINGS));
    renderWithServices(<AppFrame tabs={appTabs(services.bridge, [], sources)} />, services);
    const tabs = screen.getAllByRole("tab");
    expect(tabs.map((t) => t.textContent)).toEqual(["المواقيت", "المصحف", "الأذكار"]);
    expect(tabs.map((t) => t.getAttribute("aria-selected"))).toEqual(["true", "false", "false"]);
    expect(tabs.every((t) => t.firstElementChild?.tagName.toLowerCase() === "svg")).toBe(true);

    fireEvent.click(screen.getByRole("button", { name: "الإعدادات" }));
    fireEvent.click(tabs[1]);
    expect(tabs[1].getAttribute("aria-selected")).toBe("true");
    expect((document.getElementById("panel-times") as HTMLElement).hidden).toBe(true);
    fireEvent.click(tabs[0]);
    // the settings page is still open on the prayer tab
    expect(visiblePage()?.querySelector("h1")?.textContent).toBe("الإعدادات");
  });

  it("pushes pages on the prayer stack and pops them one at a time back to home", async () => {
    renderWithServices(<AppFrame tabs={appTabs(services.bridge, [], sources)} />, services);
    fireEvent.click(screen.getByRole("button", { name: "الإعدادات" }));
    // the settings page's code is fetched at its first opening
    fireEvent.click(await screen.findByRole("button", { name: /لم تُختر بعد/ }));
    expect(visiblePage()?.querySelector("h1")?.textContent).toBe("اختيار المدينة");
    fireEvent.click(visiblePage()!.querySelector('[aria-label="رجوع"]')!);
    expect(visiblePage()?.querySelector("h1")?.textContent).toBe("الإعدادات");
    fireEvent.click(visiblePage()!.querySelector('[aria-label="رجوع"]')!);
    expect(visiblePage()?.querySelector(".home")).not.toBeNull();
    expect(document.querySelectorAll("#panel-times > .stack-page")).toHaveLength(1);
  });

  it("keeps the tab bar and the settings page when the home screen fails, and retries it after a change", async () => {
    updateSettings(structuredClone(DEFAULT_SETTINGS));
    const log = vi.spyOn(console, "error").mockImplementation(() => {});
    failing.home = true;
    renderWithServices(<AppFrame tabs={appTabs(services.bridge, [], sources)} />, services);
    expect(screen.getByRole("alert").textContent).toContain("تعذّر عرض هذه الصفحة");
    expect(log).toHaveBeenCalledWith("screen failed", expect.any(TypeError));

    const tabs = screen.getAllByRole("tab");
    fireEvent.click(tabs[2]);
    expect(tabs[2].getAttribute("aria-selected")).toBe("true");
    fireEvent.click(tabs[0]);

    fireEvent.click(screen.getByRole("button", { name: "فتح الإعدادات" }));
    expect(visiblePage()?.querySelector("h1")?.textContent).toBe("الإعدادات");
    failing.home = false;
    fireEvent.click(await screen.findByRole("checkbox", { name: /إشعار عند الشروق/ }));
    fireEvent.click(visiblePage()!.querySelector('[aria-label="رجوع"]')!);
    expect(visiblePage()?.querySelector(".home")).not.toBeNull();
    expect(screen.queryByRole("alert")).toBeNull();
  });
});

describe("the prayer tab's photographs", () => {
  const photos = joinPhotographs(PHOTOGRAPHS, { "own-04": "/assets/own-04.jpg" });
  const caption = () => screen.queryByRole("button", { name: /^ساعة مكة والمسجد الحرام نهاراً/ });

  it("shows the packaged photograph after sunrise and opens the credits from its caption", async () => {
    vi.useFakeTimers({ toFake: ["Date"] });
    // Makkah, 09:00 on 1 March 2025: between sunrise and Dhuhr
    vi.setSystemTime(new Date("2025-03-01T09:00:00+03:00"));
    updateSettings({ ...structuredClone(DEFAULT_SETTINGS), location: { ...DEFAULT_LOCATION } });
    renderWithServices(<AppFrame tabs={appTabs(services.bridge, photos, sources)} />, services);
    vi.useRealTimers();
    const layer = document.querySelector(".home-background > div") as HTMLElement;
    expect(layer.style.backgroundImage).toContain("/assets/own-04.jpg");
    fireEvent.click(caption()!);
    expect(visiblePage()?.querySelector("h1")?.textContent).toBe("الحقوق والمصادر");
    await waitFor(() =>
      expect(visiblePage()?.textContent).toContain("ساعة مكة والمسجد الحرام نهاراً — مكة المكرمة"),
    );
  });

  it("reaches the credits from the settings with the photographs off", async () => {
    updateSettings({ ...structuredClone(DEFAULT_SETTINGS), showPhotos: false });
    renderWithServices(<AppFrame tabs={appTabs(services.bridge, photos, sources)} />, services);
    expect(caption()).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "الإعدادات" }));
    fireEvent.click(await screen.findByRole("button", { name: "الحقوق والمصادر" }));
    expect(visiblePage()?.querySelector("h1")?.textContent).toBe("الحقوق والمصادر");
  });
});

describe("AppFrame with any tabs", () => {
  const Plain = () => <svg />;
  const tab = (id: string) =>
    frameTab<"first" | "second" | "broken">({
      id,
      label: id,
      icon: Plain,
      firstPage: "first",
      renderPage(page, { go, back, onTop }) {
        if (page === "broken") throw new Error("broken page");
        return (
          <div class="page">
            <h1>{`${id}:${page}:${onTop}`}</h1>
            <button onClick={() => go(page === "first" ? "second" : "broken")}>on</button>
            <button onClick={back}>back</button>
          </div>
        );
      },
    });
  const heading = (id: string) =>
    document.querySelector(`#panel-${id} > .stack-page:not([hidden]) h1`)?.textContent;

  it("keeps one page stack per tab, and a failed page without its own notice leads back", () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    renderWithServices(<AppFrame tabs={[tab("a"), tab("b")]} />, services);
    expect(screen.getAllByRole("tab").map((t) => t.textContent)).toEqual(["a", "b"]);
    fireEvent.click(screen.getAllByRole("button", { name: "on" })[0]);
    expect([heading("a"), heading("b")]).toEqual(["a:second:true", "b:first:true"]);

    fireEvent.click(screen.getByRole("button", { name: "on" }));
    expect(screen.getByRole("alert").textContent).toContain("تعذّر عرض هذه الصفحة");
    fireEvent.click(document.querySelector('#panel-a [aria-label="رجوع"]')!);
    expect(heading("a")).toBe("a:second:true");
    expect(document.querySelectorAll("#panel-a > .stack-page")).toHaveLength(2);
    fireEvent.click(screen.getAllByRole("tab")[1]);
    expect(heading("b")).toBe("b:first:true");
  });

  it("fetches a lazy tab's code at its first opening only, and keeps its pages after", async () => {
    const load = vi.fn(async () => tab("b"));
    const entry = { id: "b", label: "b", icon: Plain, firstPage: "first" };
    renderWithServices(<AppFrame tabs={[tab("a"), lazyTab({ ...entry, load })]} />, services);
    fireEvent.click(screen.getAllByRole("button", { name: "on" })[0]);
    expect(load).not.toHaveBeenCalled();

    fireEvent.click(screen.getAllByRole("tab")[1]);
    await waitFor(() => expect(heading("b")).toBe("b:first:true"));
    fireEvent.click(document.querySelector<HTMLElement>("#panel-b button")!);
    fireEvent.click(screen.getAllByRole("tab")[0]);
    fireEvent.click(screen.getAllByRole("tab")[1]);
    expect([heading("a"), heading("b")]).toEqual(["a:second:true", "b:second:true"]);
    expect(load).toHaveBeenCalledTimes(1);
  });

  it("shows a lazy tab whose code cannot be fetched as a page that failed", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    const load = () => Promise.reject(new TypeError("Failed to fetch dynamically imported module"));
    const entry = { id: "b", label: "b", icon: Plain, firstPage: "first" };
    renderWithServices(<AppFrame tabs={[tab("a"), lazyTab({ ...entry, load })]} />, services);
    fireEvent.click(screen.getAllByRole("tab")[1]);
    await waitFor(() =>
      expect(document.querySelector("#panel-b [role=alert]")?.textContent).toContain(
        "تعذّر عرض هذه الصفحة",
      ),
    );
  });
});
