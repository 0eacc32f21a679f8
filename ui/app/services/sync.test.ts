// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { DEFAULT_LOCATION as MAKKAH } from "../models/home_model";
import type { Alarm } from "./bridge";
import type { FakeNativeHost } from "../testing/fake_native_host";
import { afterFirstPaint, startInterface } from "./startup";
import { startBackgroundSync } from "./sync";
import { SyncNotice, syncNoticeText } from "../screens/SyncNotice";
import { fireEvent, screen } from "@testing-library/preact";
import { h } from "preact";
import {
  createTestServices,
  renderWithServices,
  type TestServices,
} from "../testing/test_services";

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
    expect(lastAlarms()[0].body).toBe("مكة المكرمة، 05:25");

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

  it("makes the city's day quiet when the tray asks, and sends its adhans as notifications", async () => {
    // Makkah, 14:00 on 1 March 2025 (UTC+3): Asr, Maghrib and Isha are still to come
    vi.setSystemTime(Date.UTC(2025, 2, 1, 11));
    const app = boot({ location: MAKKAH });
    app.start();
    await flush();
    host.emit("quiet-day-requested", null);
    await vi.advanceTimersByTimeAsync(1000);
    expect(services.settings.get().quietDay).toBe("2025-03-01");
    const today = lastAlarms().filter(
      (a) => a.triggerAt < Date.UTC(2025, 2, 1, 21) && a.event !== null && a.kind !== "reminder",
    );
    expect(today.map((a) => a.event)).toEqual(["asr", "maghrib", "isha"]);
    expect(today.map((a) => [a.kind, a.sound])).toEqual(today.map(() => ["notification", null]));
  });

  it("sends the schedule even when the preferences are refused, and tells the user until a round goes through", async () => {
    const log = vi.spyOn(console, "error").mockImplementation(() => {});
    const app = boot({ location: MAKKAH });
    host.answers.set_preferences = new Error(
      "invalid argument `prefs` for command `set_preferences`",
    );
    host.answers["plugin:autostart|is_enabled"] = new Error("no autostart");
    renderWithServices(h(SyncNotice, {}), services);
    app.start();
    await flush();
    expect(log).toHaveBeenCalledOnce();
    expect(scheduleCalls()).toHaveLength(1);
    const notice = () => screen.queryByRole("alert")?.textContent ?? null;
    expect(notice()).toContain(syncNoticeText("unreadable"));

    // closed, it stays closed while the rounds keep failing
    host.answers.set_preferences = null;
    host.answers.set_schedule = new Error("busy: too many calls are waiting; try again");
    fireEvent.click(screen.getByRole("button", { name: "إغلاق" }));
    await vi.advanceTimersByTimeAsync(1_800_000);
    expect(scheduleCalls()).toHaveLength(2);
    expect(services.sync.get().refusal).toBe("busy");
    expect(notice()).toBeNull();

    host.answers.set_schedule = 0;
    await vi.advanceTimersByTimeAsync(1_800_000);
    expect(services.sync.get().refusal).toBeNull();

    // a refusal after a round that went through is news again
    host.answers.set_schedule = new Error("the bridge is gone");
    app.updateSettings({ volume: 0.3 });
    await vi.advanceTimersByTimeAsync(500);
    expect(notice()).toContain(syncNoticeText("unanswered"));
  });
});

describe("startInterface", () => {
  it("loads fonts, draws, and once the frame is painted starts the sync and asks for notifications", async () => {
    boot();
    let fontsLoaded = () => {};
    const fonts = new Promise<void>((resolve) => (fontsLoaded = resolve));
    let framePainted = () => {};
    const painted = new Promise<void>((resolve) => (framePainted = resolve));
    const seenAtDraw: string[][] = [];
    const started = startInterface(
      services,
      () => seenAtDraw.push(host.commands()),
      () => fonts,
      () => painted,
    );
    await flush();
    expect(seenAtDraw).toEqual([]);
    fontsLoaded();
    await flush();
    expect(seenAtDraw).toEqual([[]]);
    expect(host.calls).toEqual([]);
    framePainted();
    await started;
    // the calls made as the sync starts; their answers bring more
    expect(host.commands().slice(0, 4)).toEqual([
      "set_preferences",
      "plugin:autostart|enable",
      "set_tray_tooltip",
      "plugin:notification|is_permission_granted",
    ]);
  });
});

describe("afterFirstPaint", () => {
  // a page of the given visibility whose frames come only when the test says so
  function page(visibilityState: DocumentVisibilityState) {
    const frames: FrameRequestCallback[] = [];
    vi.stubGlobal("requestAnimationFrame", (callback: FrameRequestCallback) =>
      frames.push(callback),
    );
    const doc = Object.assign(new EventTarget(), { visibilityState }) as unknown as Document;
    const nextFrame = () => frames.splice(0).forEach((callback) => callback(0));
    return { doc, nextFrame };
  }
  const settled = async (promise: Promise<void>) => {
    let done = false;
    void promise.then(() => (done = true));
    await flush();
    return done;
  };
  afterEach(() => vi.unstubAllGlobals());

  it("resolves after the second frame of a page in sight", async () => {
    const { doc, nextFrame } = page("visible");
    const waiting = afterFirstPaint(doc);
    nextFrame();
    expect(await settled(waiting)).toBe(false);
    nextFrame();
    expect(await settled(waiting)).toBe(true);
  });

  it("resolves without a frame on a page out of sight, or once the page goes out of sight", async () => {
    expect(await settled(afterFirstPaint(page("hidden").doc))).toBe(true);
    const { doc } = page("visible");
    const waiting = afterFirstPaint(doc);
    expect(await settled(waiting)).toBe(false);
    doc.dispatchEvent(new Event("visibilitychange"));
    expect(await settled(waiting)).toBe(true);
  });
});
