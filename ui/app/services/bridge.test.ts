// @vitest-environment happy-dom
import { beforeEach, describe, expect, it, vi } from "vitest";
import { createBridge, localFileUrl, trayPlacePhrase, type Bridge } from "./bridge";
import { createFakeNativeHost, type FakeNativeHost } from "../testing/fake_native_host";

describe("outside the native host", () => {
  it("resolves every wrapper without doing anything", async () => {
    const b = createBridge();
    expect(b.native).toBe(false);
    expect(await b.invoke("set_schedule", { alarms: [] })).toBeNull();
    const unlisten = await b.listen("adhan", () => {});
    expect(() => unlisten()).not.toThrow();
    await expect(
      Promise.all([
        b.setSchedule([]),
        b.setPreferences(0.5, true),
        b.playAdhan(null),
        b.stopAdhan(),
        b.setTrayTooltip("x"),
        b.releaseAlwaysOnTop(),
        b.applyAutostart(true),
        b.requestNotificationPermission(),
        b.showNotification("a", "b"),
        b.relaunch(),
        b.downloadAndInstallUpdate(),
      ]),
    ).resolves.toBeDefined();
    expect(await b.isAdhanPlaying()).toBe(false);
    expect(await b.pickAudioFile("")).toBeNull();
    expect(await b.checkForUpdate()).toBeNull();
  });

  it("asks through the browser's own confirmation box", async () => {
    const b = createBridge();
    const confirm = vi.fn(() => true);
    vi.stubGlobal("confirm", confirm);
    expect(await b.askConfirm("حذف؟")).toBe(true);
    expect(confirm).toHaveBeenCalledWith("حذف؟");
    vi.unstubAllGlobals();
  });
});

describe("inside the native host", () => {
  let host: FakeNativeHost;
  let b: Bridge;
  beforeEach(() => {
    host = createFakeNativeHost();
    b = createBridge(host);
  });

  it("sends each thin wrapper's command with its arguments", async () => {
    host.answers.set_schedule = 2;
    host.answers.is_adhan_playing = true;
    const alarm = {
      id: 1,
      triggerAt: 2,
      kind: "adhan" as const,
      event: "fajr",
      title: "t",
      body: "b",
      sound: null,
    };
    expect(await b.setSchedule([alarm])).toBe(2);
    await b.setPreferences(0.75, false);
    await b.playAdhan("bundled:nabawi");
    await b.stopAdhan();
    expect(await b.isAdhanPlaying()).toBe(true);
    await b.setTrayTooltip("نورفيا");
    await b.releaseAlwaysOnTop();
    expect(host.calls).toEqual([
      { cmd: "set_schedule", args: { alarms: [alarm] } },
      { cmd: "set_preferences", args: { prefs: { volume: 0.75, showWindowOnAdhan: false } } },
      { cmd: "play_adhan", args: { sound: "bundled:nabawi" } },
      { cmd: "stop_adhan", args: {} },
      { cmd: "is_adhan_playing", args: {} },
      { cmd: "set_tray_tooltip", args: { text: "نورفيا" } },
      { cmd: "release_always_on_top", args: {} },
    ]);
  });

  it("passes the host's rejection text through", async () => {
    host.answers.play_adhan = new Error("لم يتم العثور على ملف الصوت");
    await expect(b.playAdhan(null)).rejects.toBe("لم يتم العثور على ملف الصوت");
  });

  it("delivers event payloads alone and unsubscribes", async () => {
    const seen: unknown[] = [];
    const unlisten = await b.listen("adhan-state", (p) => seen.push(p));
    host.emit("adhan-state", true);
    unlisten();
    host.emit("adhan-state", false);
    expect(seen).toEqual([true]);
  });

  it.each([
    // an entry is written afresh at every start, even over one that looks right
    { wanted: true, registered: false, expected: ["plugin:autostart|enable"] },
    { wanted: true, registered: true, expected: ["plugin:autostart|enable"] },
    {
      wanted: false,
      registered: true,
      expected: ["plugin:autostart|is_enabled", "plugin:autostart|disable"],
    },
    { wanted: false, registered: false, expected: ["plugin:autostart|is_enabled"] },
  ])(
    "autostart wanted=$wanted registered=$registered",
    async ({ wanted, registered, expected }) => {
      host.answers["plugin:autostart|is_enabled"] = registered;
      expect(await b.applyAutostart(wanted)).toBe(registered);
      expect(host.commands()).toEqual([...expected, "plugin:autostart|is_enabled"]);
    },
  );

  it("requests notification permission only when not granted, swallowing failures", async () => {
    host.answers["plugin:notification|is_permission_granted"] = true;
    await b.requestNotificationPermission();
    host.answers["plugin:notification|is_permission_granted"] = false;
    host.answers["plugin:notification|request_permission"] = new Error("no daemon");
    await expect(b.requestNotificationPermission()).resolves.toBeUndefined();
    expect(host.commands()).toEqual([
      "plugin:notification|is_permission_granted",
      "plugin:notification|is_permission_granted",
      "plugin:notification|request_permission",
    ]);
  });

  it("opens the audio file picker and keeps only a single path", async () => {
    host.answers["plugin:dialog|open"] = "/home/u/adhan.mp3";
    expect(await b.pickAudioFile("صوت الأذان: اختيار ملف من الجهاز")).toBe("/home/u/adhan.mp3");
    expect(host.calls[0].args).toEqual({
      title: "صوت الأذان: اختيار ملف من الجهاز",
      multiple: false,
      directory: false,
      filters: [{ name: "ملفات صوتية", extensions: ["mp3", "wav", "ogg", "m4a", "flac"] }],
    });
    for (const other of [null, ["/a.mp3", "/b.mp3"]]) {
      host.answers["plugin:dialog|open"] = other;
      expect(await b.pickAudioFile("")).toBeNull();
    }
  });

  it("asks a warning question with the program's labels", async () => {
    host.answers["plugin:dialog|message"] = true;
    expect(await b.askConfirm("إلغاء التنزيل؟")).toBe(true);
    host.answers["plugin:dialog|message"] = false;
    expect(await b.askConfirm("إلغاء التنزيل؟")).toBe(false);
    expect(host.calls[0]).toEqual({
      cmd: "plugin:dialog|message",
      args: {
        message: "إلغاء التنزيل؟",
        title: "نورفيا",
        kind: "warning",
        okLabel: "نعم",
        cancelLabel: "إلغاء",
      },
    });
  });

  it("shows notifications and relaunches through the facilities", async () => {
    await b.showNotification("تحديث", "نسخة جديدة");
    await b.relaunch();
    expect(host.calls).toEqual([
      { cmd: "plugin:notification|notify", args: { title: "تحديث", body: "نسخة جديدة" } },
      { cmd: "plugin:process|relaunch", args: {} },
    ]);
  });
});

describe("trayPlacePhrase", () => {
  it.each([
    ["Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0)", "في شريط القوائم"],
    ["something MAC something", "في شريط القوائم"],
    ["Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15", "بجانب الساعة"],
    ["Mozilla/5.0 (Windows NT 10.0; Win64; x64)", "بجانب الساعة"],
  ])("%s", (ua, phrase) => {
    expect(trayPlacePhrase(ua)).toBe(phrase);
  });
});

describe("localFileUrl", () => {
  it("percent-encodes each path segment", () => {
    expect(localFileUrl("/home/u/.local/share/x/recitations/Alafasy_128kbps/001001.mp3")).toBe(
      "appfile://localhost/home/u/.local/share/x/recitations/Alafasy_128kbps/001001.mp3",
    );
    expect(localFileUrl("/home/عبد الله/a#b?c%d (1)!.mp3")).toBe(
      "appfile://localhost/home/%D8%B9%D8%A8%D8%AF%20%D8%A7%D9%84%D9%84%D9%87/a%23b%3Fc%25d%20%281%29%21.mp3",
    );
  });
});
