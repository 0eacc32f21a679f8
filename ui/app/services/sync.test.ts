// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { DEFAULT_LOCATION as MAKKAH } from "../models/home_model";
import type { Alarm } from "./bridge";
import type { FakeNativeHost } from "../testing/fake_native_host";
import { startInterface } from "./startup";
import { startBackgroundSync } from "./sync";
import { createTestServices, type TestServices } from "../testing/test_services";

// 00:00 on 2025-03-01 in Makkah
const START = Date.UTC(2025, 1, 28, 21, 0);

let host: FakeNativeHost;
let services: TestServices;

/** A page inside the (fake) native host, as at a new start with `stored` in local storage. */
function boot(stored?: object) {
  localStorage.clear();
  if (stored) localStorage.setItem("noorvia-desktop-settings", JSON.stringify(stored));
  services = createTestServices({ "plugin:autostart|is_enabled": true, set_schedule: 0 });
  host = services.host;
  return { start: () => startBackgroundSync(services), updateSettings: services.settings.set };
}

const flush = () => vi.advanceTimersByTimeAsync(0);
const scheduleCalls = () => host.calls.filter((c) => c.cmd === "set_schedule");
const lastAlarms = () => scheduleCalls().at(-1)!.args.alarms as Alarm[];

beforeEach(() => {
  vi.useFakeTimers({ now: START });
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("startBackgroundSync", () => {
  it("pushes preferences, an empty schedule without a city, writes the autostart entry and starts the tooltip", async () => {
    const app = boot();
    app.start();
    await flush();
    expect(host.calls).toEqual([
      { cmd: "set_preferences", args: { prefs: { volume: 0.9, showWindowOnAdhan: true } } },
      { cmd: "plugin:autostart|enable", args: {} },
      { cmd: "set_tray_tooltip", args: { text: "نورفيا — اختر مدينتك" } },
      { cmd: "plugin:autostart|is_enabled", args: {} },
      { cmd: "set_schedule", args: { alarms: [] } },
    ]);
  });

  it("sends the seven-day schedule of the stored city", async () => {
    const app = boot({ location: MAKKAH, volume: 0.4 });
    app.start();
    await flush();
    expect(host.calls[0].args).toEqual({ prefs: { volume: 0.4, showWindowOnAdhan: true } });
    const alarms = lastAlarms();
    expect(alarms).toHaveLength(7 * 5 + 1);
    expect(alarms[0]).toMatchObject({
      id: 322_368,
      event: "fajr",
      title: "حان الآن وقت صلاة الفجر",
    });
    expect(alarms.find((a) => a.kind === "refresh")?.id).toBe(322_459);
  });

  it("syncs once, 500 ms after the last of a burst of changes, and every 30 minutes", async () => {
    const app = boot();
    app.start();
    await flush();
    expect(scheduleCalls()).toHaveLength(1);

    app.updateSettings({ location: MAKKAH });
    await vi.advanceTimersByTimeAsync(100);
    app.updateSettings({ numerals: "latn" });
    await vi.advanceTimersByTimeAsync(100);
    app.updateSettings({ clock: "24h" });
    await vi.advanceTimersByTimeAsync(499);
    expect(scheduleCalls()).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(scheduleCalls()).toHaveLength(2);
    expect(lastAlarms()[0].body).toBe("مكة المكرمة · 05:25");

    // the tooltip follows the clock meanwhile; only the sync's commands count here
    const syncCommands = () => host.commands().filter((c) => c !== "set_tray_tooltip");
    const count = syncCommands().length;
    await vi.advanceTimersByTimeAsync(1_800_000 - 700);
    expect(syncCommands().slice(count)).toEqual(["set_preferences", "set_schedule"]);
    await vi.advanceTimersByTimeAsync(1_800_000);
    expect(scheduleCalls()).toHaveLength(4);
  });

  it("follows the autostart setting only when it changes", async () => {
    const app = boot();
    app.start();
    await flush();
    app.updateSettings({ autostart: false });
    await flush();
    app.updateSettings({ volume: 0.5 });
    await flush();
    host.answers["plugin:autostart|is_enabled"] = false;
    app.updateSettings({ autostart: true });
    await flush();
    expect(host.commands().filter((c) => c.startsWith("plugin:autostart"))).toEqual([
      "plugin:autostart|enable",
      "plugin:autostart|is_enabled",
      "plugin:autostart|is_enabled",
      "plugin:autostart|disable",
      "plugin:autostart|is_enabled",
      "plugin:autostart|enable",
      "plugin:autostart|is_enabled",
    ]);
  });

  it("writes a failed sync to the console and keeps syncing", async () => {
    const log = vi.spyOn(console, "error").mockImplementation(() => {});
    const app = boot();
    host.answers.set_preferences = new Error("bridge gone");
    host.answers["plugin:autostart|is_enabled"] = new Error("no autostart");
    app.start();
    await flush();
    expect(log).toHaveBeenCalledOnce();
    expect(log).toHaveBeenCalledWith("sync failed", "bridge gone");
    expect(scheduleCalls()).toHaveLength(0);

    host.answers.set_preferences = null;
    await vi.advanceTimersByTimeAsync(1_800_000);
    expect(scheduleCalls()).toHaveLength(1);
  });
});

describe("startInterface", () => {
  it("loads fonts, starts the sync, asks for notifications, then draws", async () => {
    boot();
    let fontsLoaded = () => {};
    const fonts = new Promise<void>((resolve) => (fontsLoaded = resolve));
    const seenAtDraw: string[][] = [];
    const started = startInterface(
      services,
      () => seenAtDraw.push(host.commands()),
      () => fonts,
    );
    await flush();
    expect(host.calls).toEqual([]);
    fontsLoaded();
    await started;
    expect(seenAtDraw).toEqual([
      [
        "set_preferences",
        "plugin:autostart|enable",
        "set_tray_tooltip",
        "plugin:notification|is_permission_granted",
      ],
    ]);
  });
});
