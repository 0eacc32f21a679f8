// @vitest-environment happy-dom
import { act, cleanup, fireEvent, screen } from "@testing-library/preact";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { AdhanOverlay } from "./AdhanOverlay";
import type { Alarm } from "../services/bridge";
import type { Emission } from "../testing/fake_native_host";
import { createTestServices, renderWithServices } from "../testing/test_services";

const services = createTestServices();
const { host } = services;

const maghrib: Alarm = {
  id: 322368,
  triggerAt: 1_740_842_700_000,
  kind: "adhan",
  event: "maghrib",
  title: "حان الآن موعد أذان المغرب",
  body: "مكة المكرمة — ٦:٢٥ م",
  sound: "bundled:nabawi",
  url: null,
};

const flush = () => act(() => Promise.resolve());

describe("AdhanOverlay", () => {
  beforeEach(async () => {
    host.calls.length = 0;
    renderWithServices(<AdhanOverlay />, services);
    await flush();
  });
  afterEach(cleanup);

  type Emitted = Emission[];
  it.each<{ events: Emitted; shown: boolean }>([
    { events: [], shown: false },
    { events: [["adhan", maghrib]], shown: false },
    { events: [["adhan-state", true]], shown: false }, // a preview: no alarm held
    {
      events: [
        ["adhan", maghrib],
        ["adhan-state", true],
      ],
      shown: true,
    },
    {
      events: [
        ["adhan-state", true],
        ["adhan", maghrib],
      ],
      shown: true,
    },
    {
      events: [
        ["adhan", maghrib],
        ["adhan-state", true],
        ["adhan-state", false],
      ],
      shown: false,
    },
    // a playback that ended forgets the alarm: the next playback alone is a preview
    {
      events: [
        ["adhan", maghrib],
        ["adhan-state", true],
        ["adhan-state", false],
        ["adhan-state", true],
      ],
      shown: false,
    },
  ])("after $events.length events shows: $shown", async ({ events, shown }) => {
    for (const emission of events) act(() => host.emit(...emission));
    await flush();
    expect(screen.queryByRole("alertdialog") !== null).toBe(shown);
  });

  // The core announces an alarm only once its sound has started, after ending whatever played
  // before: false(old) → adhan(new) → true(new). A start that fails sends nothing at all.
  const isha: Alarm = { ...maghrib, id: 322369, event: "isha", title: "حان الآن موعد أذان العشاء" };
  it.each<{ name: string; events: Emitted; title: string | null }>([
    {
      name: "a preview after an alarm that could not start",
      events: [["adhan-state", true]],
      title: null,
    },
    {
      name: "an alarm during a preview",
      events: [
        ["adhan-state", true],
        ["adhan-state", false],
        ["adhan", isha],
        ["adhan-state", true],
      ],
      title: isha.title,
    },
    {
      name: "an alarm during another alarm",
      events: [
        ["adhan", maghrib],
        ["adhan-state", true],
        ["adhan-state", false],
        ["adhan", isha],
        ["adhan-state", true],
      ],
      title: isha.title,
    },
    {
      name: "a preview during an alarm",
      events: [
        ["adhan", maghrib],
        ["adhan-state", true],
        ["adhan-state", false],
        ["adhan-state", true],
      ],
      title: null,
    },
  ])("$name", async ({ events, title }) => {
    for (const emission of events) {
      act(() => host.emit(...emission));
      await flush();
    }
    const dialog = screen.queryByRole("alertdialog");
    expect(dialog?.querySelector("h2")?.textContent ?? null).toBe(title);
  });

  it("shows the alarm with a focused stop button that stops the adhan", async () => {
    act(() => {
      host.emit("adhan", maghrib);
      host.emit("adhan-state", true);
    });
    await flush();
    const dialog = screen.getByRole("alertdialog");
    expect(dialog.textContent).toContain("حان الآن موعد أذان المغرب");
    expect(dialog.textContent).toContain("مكة المكرمة — ٦:٢٥ م");
    expect(dialog.textContent).toContain("أو اضغط Esc");
    const stop = screen.getByRole("button", { name: "إيقاف الأذان" });
    expect(document.activeElement).toBe(stop);
    fireEvent.click(stop);
    expect(host.commands()).toEqual(["stop_adhan"]);
  });

  it("stops on Escape only while something plays", async () => {
    fireEvent.keyDown(window, { key: "Escape" });
    expect(host.commands()).toEqual([]);
    act(() => host.emit("adhan-state", true)); // previews stop on Escape too
    await flush();
    fireEvent.keyDown(document.body, { key: "Escape" });
    fireEvent.keyDown(window, { key: "Enter" });
    expect(host.commands()).toEqual(["stop_adhan"]);
  });

  it("releases the window every time playback ends, and then hides", async () => {
    act(() => {
      host.emit("adhan", maghrib);
      host.emit("adhan-state", true);
    });
    await flush();
    act(() => host.emit("adhan-state", false));
    await flush();
    expect(screen.queryByRole("alertdialog")).toBeNull();
    act(() => host.emit("adhan-state", false));
    expect(host.commands()).toEqual(["release_always_on_top", "release_always_on_top"]);
  });
});

describe("the adhan overlay's style", () => {
  const css = "\n" + readFileSync(join(import.meta.dirname, "../../assets/style.css"), "utf8");
  const rule = (selector: string) => {
    const at = css.indexOf(`\n${selector} {`);
    expect(at, selector).toBeGreaterThanOrEqual(0);
    return css.slice(at, css.indexOf("}", at));
  };
  const value = (selector: string, property: string) =>
    new RegExp(`\\s${property}:\\s*([^;]+);`).exec(rule(selector))?.[1];

  it("is opaque and above the page's own tooltips", () => {
    const background = value(".adhan-overlay", "background");
    const colour = /^var\((--[\w-]+)\)$/.exec(background ?? "")?.[1];
    expect(value(":root", colour ?? "")).toMatch(/^#[0-9a-f]{6}$/i); // no alpha
    expect(Number(value("[data-hint]:hover::after", "z-index"))).toBeLessThan(
      Number(value(".overlay-layer", "z-index")),
    );
  });
});
