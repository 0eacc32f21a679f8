// @vitest-environment happy-dom
import { act, cleanup, fireEvent, screen, within } from "@testing-library/preact";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { DEFAULT_SETTINGS } from "../models/settings";
import { buildAlarms } from "../models/schedule";
import { scheduleContext } from "../services/sync";
import { SettingsScreen } from "./SettingsScreen";
import { chooseEntry, listLabels } from "../testing/list_box";
import { createTestServices, renderWithServices } from "../testing/test_services";
import { CAIRO } from "../testing/places";

const services = createTestServices();
const { host } = services;
const { get: getSettings, set: updateSettings } = services.settings;

const flush = () => act(() => new Promise((resolve) => setTimeout(resolve, 0)));

function open(hasPhotos = true) {
  const back = vi.fn();
  const go = vi.fn();
  renderWithServices(<SettingsScreen back={back} go={go} hasPhotos={hasPhotos} />, services);
  return { back, go };
}

const select = (name: string | RegExp) => screen.getByRole("combobox", { name });
const optionLabels = listLabels;

beforeEach(() => {
  host.calls.length = 0;
  host.answers.is_adhan_playing = false;
  updateSettings(structuredClone(DEFAULT_SETTINGS));
});
afterEach(cleanup);

describe("SettingsScreen lists", () => {
  it.each([
    { location: null, auto: "تلقائي حسب الدولة (أم القرى (مكة المكرمة))" },
    { location: CAIRO, auto: "تلقائي حسب الدولة (الهيئة المصرية العامة للمساحة)" },
  ])("names the country's method in the auto entry ($auto)", ({ location, auto }) => {
    updateSettings({ location });
    open();
    const methods = optionLabels(select("طريقة الحساب"));
    expect(methods[0]).toBe(auto);
    expect(methods).toHaveLength(16);
    expect(methods[1]).toBe("أم القرى (مكة المكرمة)");
  });

  it.each([
    { numerals: "arab", five: "قبلها ٥ د", sixty: "قبلها ٦٠ د" },
    { numerals: "latn", five: "قبلها 5 د", sixty: "قبلها 60 د" },
  ] as const)("writes reminder minutes with $numerals digits", ({ numerals, five, sixty }) => {
    updateSettings({ numerals });
    open();
    const labels = optionLabels(select("العصر: تنبيه قبل الصلاة"));
    expect(labels).toEqual([
      "بدون تنبيه قبلها",
      five,
      expect.any(String),
      expect.any(String),
      expect.any(String),
      expect.any(String),
      expect.any(String),
      sixty,
    ]);
    expect(optionLabels(select("العصر: نوع التنبيه"))).toEqual([
      "أذان كامل",
      "أذان مختصر (التكبيرات)",
      "إشعار فقط",
      "بدون",
    ]);
  });
});

describe("SettingsScreen writes", () => {
  it("replaces one field of a sub-record and keeps the rest, unknown fields included", () => {
    updateSettings((s) => ({
      alerts: {
        ...s.alerts,
        prayers: { ...s.alerts.prayers, maghrib: { mode: "adhan", reminderMinutes: 10 } },
        extra: 1,
      } as typeof s.alerts,
      calc: { ...s.calc, method: "egyptian" },
    }));
    open();
    const before = getSettings();
    chooseEntry(select("المغرب: نوع التنبيه"), "short");
    fireEvent.click(
      within(screen.getByRole("group", { name: "تعديل العصر" })).getByRole("button", {
        name: "زيادة",
      }),
    );
    fireEvent.click(screen.getByRole("checkbox", { name: "إشعار عند الشروق" }));

    const after = getSettings();
    expect(after.alerts.prayers.maghrib).toEqual({ mode: "short", reminderMinutes: 10 });
    expect(after.alerts.prayers.isha).toEqual(before.alerts.prayers.isha);
    expect(after.alerts).toMatchObject({
      sunrise: true,
      extra: 1,
      adhanSounds: before.alerts.adhanSounds,
    });
    expect(after.calc).toEqual({
      ...before.calc,
      adjustments: { ...before.calc.adjustments, asr: 1 },
    });
    expect(
      JSON.parse(localStorage.getItem("noorvia-desktop-settings")!).alerts.prayers.maghrib.mode,
    ).toBe("short");
  });

  it("writes the top-level fields and the Hijri adjustment within its bounds", () => {
    updateSettings({ hijriAdjustment: 2 });
    open();
    const hijri = screen.getByRole("group", { name: "تعديل التاريخ الهجري" });
    expect(within(hijri).getByRole("status").textContent).toBe("+٢ يومان");
    expect(within(hijri).getByRole<HTMLButtonElement>("button", { name: "زيادة" }).disabled).toBe(
      true,
    );
    fireEvent.click(within(hijri).getByRole("button", { name: "إنقاص" }));
    chooseEntry(select("الأرقام"), "latn");
    chooseEntry(select("نظام الساعة"), "24h");
    fireEvent.click(screen.getByRole("checkbox", { name: /إظهار النافذة عند الأذان/ }));
    expect(getSettings()).toMatchObject({
      hijriAdjustment: 1,
      numerals: "latn",
      clock: "24h",
      showWindowOnAdhan: false,
    });
  });

  it("offers the high-latitude rules with a line on each and writes the choice", () => {
    updateSettings({ location: { ...CAIRO, name: "Oslo", latitude: 59.91, country: "NO" } });
    open();
    const rule = select(/قاعدة خطوط العرض العليا/);
    expect(optionLabels(rule)).toEqual(["تلقائي", "منتصف الليل", "سُبع الليل", "نسبة زاوية الشفق"]);
    expect(screen.getByText(/لمدينتك: سُبع الليل\./)).toBeTruthy();
    chooseEntry(rule, "middleofthenight");
    expect(getSettings().calc).toEqual({
      ...DEFAULT_SETTINGS.calc,
      highLatitudeRule: "middleofthenight",
    });
    expect(screen.getByText(/لا يتأخر العشاء ولا يتقدم الفجر عن منتصف الليل/)).toBeTruthy();
  });

  it("reaches the morning and evening adhkar reminders, and the alarms follow them", () => {
    updateSettings({ location: CAIRO });
    open();
    const day = { year: 2025, month: 3, day: 1 };
    const kinds = () =>
      buildAlarms(Date.parse("2025-03-01T00:00:00Z"), day, {
        ...scheduleContext(getSettings(), CAIRO),
        days: 1,
      }).map((alarm) => alarm.url);
    expect(kinds()).not.toContain("noorvia://azkar/morning");
    const morning = screen.getByRole("checkbox", { name: /تذكير بأذكار الصباح/ });
    const evening = screen.getByRole("checkbox", { name: /تذكير بأذكار المساء/ });
    expect(screen.getByText("بعد الفجر بـ٢٠ دقيقة")).toBeTruthy();
    fireEvent.click(morning);
    fireEvent.click(evening);
    expect(getSettings().alerts).toMatchObject({ azkarMorning: true, azkarEvening: true });
    expect(kinds()).toEqual(
      expect.arrayContaining(["noorvia://azkar/morning", "noorvia://azkar/evening"]),
    );
    fireEvent.click(evening);
    expect(kinds()).not.toContain("noorvia://azkar/evening");
  });

  it("offers the photographs switch only in a build that packages photographs", () => {
    open(false);
    expect(screen.queryByRole("checkbox", { name: "صور المساجد في الخلفية" })).toBeNull();
    cleanup();
    open(true);
    fireEvent.click(screen.getByRole("checkbox", { name: "صور المساجد في الخلفية" }));
    expect(getSettings().showPhotos).toBe(false);
  });

  it("opens the city and credits pages and goes back", () => {
    const { back, go } = open();
    fireEvent.click(screen.getByRole("button", { name: /لم تُختر بعد/ }));
    fireEvent.click(screen.getByRole("button", { name: "الحقوق والمصادر" }));
    fireEvent.click(screen.getByRole("button", { name: "رجوع" }));
    expect(go.mock.calls).toEqual([["city"], ["credits"]]);
    expect(back).toHaveBeenCalledOnce();
  });
});

describe("SettingsScreen previews", () => {
  it("follows the playback state: preview buttons, or one stop button", async () => {
    host.answers.is_adhan_playing = true;
    open();
    await flush();
    expect(host.commands()).toContain("is_adhan_playing");
    fireEvent.click(screen.getByRole("button", { name: "إيقاف" }));
    act(() => host.emit("adhan-state", false));
    expect(screen.queryByRole("button", { name: "إيقاف" })).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "تجربة الأذان" }));
    act(() => host.emit("adhan-state", true));
    expect(screen.queryByRole("button", { name: "تجربة الأذان" })).toBeNull();
    const sent = host.calls.filter(
      (c) => c.cmd !== "is_adhan_playing" && c.cmd !== "plugin:autostart|is_enabled",
    );
    expect(sent).toEqual([
      { cmd: "stop_adhan", args: {} },
      { cmd: "play_adhan", args: { sound: "bundled:nabawi" } },
    ]);
  });

  it("shows the start-at-login switch as the desktop will act on it, and writes the entry when turned on", async () => {
    // stored as on, but the entry is gone or names a removed program
    host.answers["plugin:autostart|is_enabled"] = false;
    open();
    await flush();
    const box = screen.getByRole<HTMLInputElement>("checkbox", { name: /التشغيل تلقائياً/ });
    expect(box.checked).toBe(false);
    host.answers["plugin:autostart|is_enabled"] = true;
    fireEvent.click(box);
    await flush();
    expect(box.checked).toBe(true);
    expect(host.commands()).toContain("plugin:autostart|enable");
  });

  it("plays the default sound's short version when the adhan sound is a file", async () => {
    updateSettings((s) => ({
      alerts: {
        ...s.alerts,
        adhanSounds: {
          ...s.alerts.adhanSounds,
          dhuhr: { kind: "file", uri: "/home/me/a.mp3", name: "a.mp3" },
        },
      },
    }));
    open();
    await flush();
    fireEvent.click(screen.getByRole("button", { name: "تجربة المختصر" }));
    fireEvent.click(screen.getByRole("button", { name: "تجربة الأذان" }));
    expect(host.calls.filter((c) => c.cmd === "play_adhan").map((c) => c.args.sound)).toEqual([
      "bundled:nabawi-short",
      "/home/me/a.mp3",
    ]);
  });
});

describe("SettingsScreen platform wording", () => {
  afterEach(() => {
    Object.defineProperty(navigator, "userAgent", {
      value: "Mozilla/5.0 (X11; Linux x86_64)",
      configurable: true,
    });
  });

  it.each([
    {
      agent: "Mozilla/5.0 (X11; Linux x86_64)",
      row: "التشغيل تلقائياً مع النظام",
      second: "يبدأ مخفياً بجانب الساعة",
      hint: "زر الإغلاق (×) يخفي النافذة فقط؛ البرنامج يبقى يعمل بجانب الساعة. للخروج: انقر على الأيقونة بالزر الأيمن ← خروج.",
    },
    {
      agent: "Mozilla/5.0 (Windows NT 10.0; Win64; x64)",
      row: "التشغيل تلقائياً مع ويندوز",
      second: "يبدأ مخفياً بجانب الساعة",
      hint: "زر الإغلاق (×) يخفي النافذة فقط؛ البرنامج يبقى يعمل بجانب الساعة. للخروج: انقر على الأيقونة بالزر الأيمن ← خروج.",
    },
    {
      agent: "Mozilla/5.0 (Macintosh; Intel MAC OS X 14_0)",
      row: "التشغيل تلقائياً مع الماك",
      second: "يبدأ مخفياً في شريط القوائم",
      hint: "زر الإغلاق يخفي النافذة فقط؛ البرنامج يبقى يعمل في شريط القوائم أعلى الشاشة. للخروج: اضغط على الأيقونة هناك بالزر الأيمن ← خروج.",
    },
  ])("speaks of $row", ({ agent, row, second, hint }) => {
    Object.defineProperty(navigator, "userAgent", { value: agent, configurable: true });
    open();
    const checkbox = screen.getByRole("checkbox", { name: new RegExp(row) });
    expect(checkbox.closest("label")?.textContent).toBe(row + second);
    expect(screen.getByText(hint)).toBeTruthy();
  });
});
