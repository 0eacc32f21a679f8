// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { FakeNativeHost } from "../testing/fake_native_host";
import { DEFAULT_LOCATION as MAKKAH } from "../models/home_model";
import { createTestServices } from "../testing/test_services";
import { startTrayTooltip } from "./tray_tooltip";

// Makkah, 1 March 2025: Asr at 15:55
const riyadh = (time: string) => new Date(`2025-03-01T${time}+03:00`).getTime();
const asrIn = (left: string) => `نورفيا — العصر ٣:٥٥ م (بعد ${left})`;

let host: FakeNativeHost;
let stop = () => {};

/** A new start with `stored` in local storage, and the tooltip started. */
async function start(stored?: object) {
  localStorage.clear();
  if (stored) localStorage.setItem("noorvia-desktop-settings", JSON.stringify(stored));
  const services = createTestServices(host.answers);
  host = services.host;
  stop = startTrayTooltip(services);
  return { updateSettings: services.settings.set };
}

const tooltips = () =>
  host.calls.filter((c) => c.cmd === "set_tray_tooltip").map((c) => c.args.text);
const advanceTo = (time: string) => vi.advanceTimersByTimeAsync(riyadh(time) - Date.now());
function setVisibility(value: DocumentVisibilityState, announce = true) {
  Object.defineProperty(document, "visibilityState", { value, configurable: true });
  if (announce) document.dispatchEvent(new Event("visibilitychange"));
}

beforeEach(() => {
  host = createTestServices().host;
  setVisibility("visible", false);
});
afterEach(() => {
  stop();
  vi.useRealTimers();
  vi.restoreAllMocks();
  setVisibility("visible", false);
});

describe("the tray tooltip", () => {
  it("follows the clock with no screen drawn, waking only as each minute begins while hidden", async () => {
    vi.useFakeTimers({ now: riyadh("14:55:30") });
    setVisibility("hidden", false);
    await start({ location: MAKKAH });
    const clockReads = vi.spyOn(Date, "now");
    await advanceTo("14:57:30");
    expect(tooltips()).toEqual([asrIn("٠٠:٥٩"), asrIn("٠٠:٥٨"), asrIn("٠٠:٥٧")]);
    // two wakes reading the clock twice each, and this test once; each second would be 240 reads
    expect(clockReads.mock.calls.length).toBeLessThanOrEqual(5);

    setVisibility("visible");
    clockReads.mockClear();
    await advanceTo("14:57:40");
    expect(clockReads.mock.calls.length).toBeGreaterThanOrEqual(20);
  });

  it("changes as the time left passes a whole minute, not a minute later", async () => {
    vi.useFakeTimers({ now: riyadh("14:55:30") });
    await start({ location: MAKKAH });
    await advanceTo("14:56:00");
    // exactly 59 minutes left
    expect(tooltips()).toEqual([asrIn("٠٠:٥٩")]);
    await vi.advanceTimersByTimeAsync(1);
    expect(tooltips()).toEqual([asrIn("٠٠:٥٩"), asrIn("٠٠:٥٨")]);

    setVisibility("hidden");
    await advanceTo("14:57:00.001");
    expect(tooltips().at(-1)).toBe(asrIn("٠٠:٥٧"));
  });

  it("asks for a city, then follows a new city or new numerals at once", async () => {
    vi.useFakeTimers({ now: riyadh("14:55:30") });
    const { updateSettings } = await start();
    expect(tooltips()).toEqual(["نورفيا — اختر مدينتك"]);
    updateSettings({ location: MAKKAH });
    updateSettings({ numerals: "latn", clock: "24h" });
    updateSettings({ volume: 0.5 });
    expect(tooltips()).toEqual([
      "نورفيا — اختر مدينتك",
      asrIn("٠٠:٥٩"),
      "نورفيا — العصر 15:55 (بعد 00:59)",
    ]);
  });

  it("sends a text again at the next wake when the core refused it", async () => {
    vi.useFakeTimers({ now: riyadh("14:55:30") });
    host.answers.set_tray_tooltip = new Error("no tray yet");
    await start({ location: MAKKAH });
    await vi.advanceTimersByTimeAsync(0);
    host.answers.set_tray_tooltip = null;
    await vi.advanceTimersByTimeAsync(1000);
    await vi.advanceTimersByTimeAsync(1000);
    expect(tooltips()).toEqual([asrIn("٠٠:٥٩"), asrIn("٠٠:٥٩")]);
  });
});
