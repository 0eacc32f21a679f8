// @vitest-environment happy-dom
import { act, cleanup, fireEvent, screen } from "@testing-library/preact";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { DEFAULT_LOCATION, fittedPhotoUrl, THEMES } from "../models/home_model";
import { HomeScreen } from "./HomeScreen";
import { DEFAULT_SETTINGS } from "../models/settings";
import { createTestServices, renderWithServices } from "../testing/test_services";
import { OSLO } from "../testing/places";

const services = createTestServices();
const { host } = services;
const updateSettings = services.settings.set;

// Makkah, 1 Ramadan 1446 (a Saturday): Fajr 05:25, sunrise 06:41, Dhuhr 12:33, Asr 15:55,
// Maghrib 18:25, Isha 20:25 (Isha lengthened for Ramadan).
const riyadh = (date: string, time: string) => new Date(`${date}T${time}+03:00`).getTime();

function showHome(at: number, props: Partial<Parameters<typeof HomeScreen>[0]> = {}) {
  vi.setSystemTime(at);
  const go = vi.fn();
  const view = renderWithServices(<HomeScreen go={go} {...props} />, services);
  return { go, view };
}

const text = (selector: string) => document.querySelector(selector)?.textContent ?? null;
const nextRow = () => text(".times-card li.next .row-name");
const currentRow = () => text(".times-card li.current .row-name");
const highlight = () =>
  (document.querySelector(".home") as HTMLElement).style.getPropertyValue("--highlight");
const tick = (ms: number) =>
  void act(() => {
    vi.advanceTimersByTime(ms);
  });

beforeEach(() => {
  vi.stubEnv("VITE_DEDICATION_NAME", "عبد الله");
  vi.useFakeTimers({
    toFake: ["setInterval", "clearInterval", "setTimeout", "clearTimeout", "Date"],
  });
  host.calls.length = 0;
  updateSettings({ ...DEFAULT_SETTINGS, location: { ...DEFAULT_LOCATION } });
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  Object.defineProperty(document, "visibilityState", { value: "visible", configurable: true });
});

describe("HomeScreen with a city", () => {
  it.each([
    // between Fajr and sunrise: sunrise is a time, not a prayer
    {
      at: riyadh("2025-03-01", "06:00:00"),
      label: "الوقت القادم",
      name: "الشروق",
      next: "الشروق",
      current: "الفجر",
      theme: "fajr",
    },
    {
      at: riyadh("2025-03-01", "09:00:00"),
      label: "الصلاة القادمة",
      name: "الظهر",
      next: "الظهر",
      current: "الشروق",
      theme: "dhuhr",
    },
    {
      at: riyadh("2025-02-28", "09:00:00"),
      label: "الصلاة القادمة",
      name: "الجمعة",
      next: "الجمعة",
      current: "الشروق",
      theme: "dhuhr",
    },
    // after midnight yesterday's Isha is current: only today's Fajr, the next, is marked
    {
      at: riyadh("2025-03-01", "02:00:00"),
      label: "الصلاة القادمة",
      name: "الفجر",
      next: "الفجر",
      current: null,
      theme: "isha",
    },
    {
      at: riyadh("2025-03-01", "22:00:00"),
      label: "الصلاة القادمة",
      name: "الفجر",
      // tomorrow's Fajr is not in today's list: no row carries the heading's mark
      next: null,
      current: "العشاء",
      theme: "isha",
    },
  ] as const)(
    "at $at: $label $name, marked next $next, current $current, $theme colours",
    ({ at, label, name, next, current, theme }) => {
      showHome(at);
      expect(text(".next-label")).toBe(label);
      expect(text(".next-name")).toBe(name);
      expect(nextRow()).toBe(next);
      expect(currentRow()).toBe(current);
      expect(highlight()).toBe(THEMES[theme].highlight);
    },
  );

  it("shows the dates, the six rows, the method and the dedication", () => {
    showHome(riyadh("2025-02-28", "09:00:00"));
    expect(text(".hijri-line")).toBe("٢٩ شعبان ١٤٤٦ هـ");
    expect(text(".gregorian-line")).toBe("الجمعة ٢٨ فبراير ٢٠٢٥");
    const rows = [...document.querySelectorAll(".times-card li")];
    expect(rows.map((r) => r.querySelector(".row-name")?.textContent)).toEqual([
      "الفجر",
      "الشروق",
      "الجمعة",
      "العصر",
      "المغرب",
      "العشاء",
    ]);
    expect(rows.filter((r) => r.classList.contains("dimmed")).map((r) => r.textContent)).toEqual([
      expect.stringContaining("الشروق"),
    ]);
    expect(text(".next-time")).toBe("١٢:٣٣ م");
    expect(text(".method-line")).toBe("طريقة الحساب: أم القرى (مكة المكرمة)");
    expect(text(".city-button")).toBe("مكة المكرمة");
    expect(text(".dedication")).toBe("(صدقة جارية عن المرحوم عبد الله)");
    expect(screen.queryByText("اختر مدينتك أولاً")).toBeNull();
    expect(text(".high-latitude-line")).toBeNull();
  });

  it("says in one line when a high-latitude rule set the day's Fajr and Isha", () => {
    updateSettings({
      location: OSLO,
      calc: { ...DEFAULT_SETTINGS.calc, highLatitudeRule: "middleofthenight" },
    });
    showHome(new Date("2025-06-21T12:00:00+02:00").getTime());
    expect(text(".high-latitude-line")).toBe(
      "لا يبلغ الشفق حدّه الليلة: الفجر والعشاء بقاعدة منتصف الليل",
    );
  });

  it("keeps the rest of the city's day quiet from its button, says so until the city's midnight, and undoes it", () => {
    showHome(riyadh("2025-03-01", "23:59:58"));
    fireEvent.click(screen.getByRole("button", { name: "إسكات أذان اليوم" }));
    expect(services.settings.get().quietDay).toBe("2025-03-01");
    expect(screen.getByRole("status").textContent).toContain("أذان اليوم صامت");
    fireEvent.click(screen.getByRole("button", { name: "إلغاء الإسكات" }));
    expect(services.settings.get().quietDay).toBeNull();

    fireEvent.click(screen.getByRole("button", { name: "إسكات أذان اليوم" }));
    tick(3000); // past Makkah's midnight: a new day, not quiet
    expect(screen.queryByRole("status")).toBeNull();
    expect(screen.getByRole("button", { name: "إسكات أذان اليوم" })).toBeTruthy();
  });

  it("shows midnight and the last third of the night only when asked to", () => {
    showHome(riyadh("2025-03-01", "12:00:00"));
    expect(text(".night-line")).toBeNull();
    act(() => updateSettings({ showNightTimes: true }));
    // Maghrib 18:25, Fajr of 2 March 05:24: a night of 10 h 59 min
    expect(text(".night-line")).toBe("منتصف الليل ١١:٥٤ م، الثلث الأخير ١:٤٤ ص");
  });

  it("counts down every second and moves on at the prayer's instant", () => {
    showHome(riyadh("2025-03-01", "18:24:58"));
    expect(text(".countdown-value")).toBe("٠٠:٠٠:٠٢");
    // the time left is cut to the second, so it changes just past each whole second
    tick(1);
    expect(text(".countdown-value")).toBe("٠٠:٠٠:٠١");
    tick(1000);
    expect(text(".countdown-value")).toBe("٠٠:٠٠:٠٠");
    tick(1000);
    expect(currentRow()).toBe("المغرب");
    expect(nextRow()).toBe("العشاء");
    expect(text(".next-name")).toBe("العشاء");
    expect(text(".countdown-value")).toBe("٠١:٥٩:٥٩");
    expect(highlight()).toBe(THEMES.maghrib.highlight);
  });

  it("runs the countdown past midnight to Fajr while the date lines turn over", () => {
    showHome(riyadh("2025-02-28", "23:59:59"));
    expect(text(".countdown-value")).toBe("٠٥:٢٥:٠١");
    expect(text(".gregorian-line")).toBe("الجمعة ٢٨ فبراير ٢٠٢٥");
    tick(1001);
    expect(text(".next-name")).toBe("الفجر");
    expect(text(".countdown-value")).toBe("٠٥:٢٤:٥٩");
    expect(text(".gregorian-line")).toBe("السبت ١ مارس ٢٠٢٥");
    expect(text(".hijri-line")).toBe("١ رمضان ١٤٤٦ هـ");
    expect(currentRow()).toBeNull();
    expect(nextRow()).toBe("الفجر");
  });

  it("follows the settings: digits, clock and calculation", () => {
    showHome(riyadh("2025-03-01", "19:00:00"));
    expect(text(".next-time")).toBe("٨:٢٥ م");
    act(() =>
      updateSettings((s) => ({
        numerals: "latn",
        clock: "24h",
        calc: { ...s.calc, ramadanIshaExtension: false },
      })),
    );
    expect(text(".next-time")).toBe("19:55");
  });
});

describe("HomeScreen without a city", () => {
  it("shows the banner with Makkah's dates and colours", () => {
    updateSettings({ location: null });
    const { go } = showHome(riyadh("2025-03-01", "21:00:00"));
    expect(text(".first-run")).toContain("اختر مدينتك أولاً");
    expect(text(".first-run")).toContain(
      "المواقيت والأذان تُحسب من مدينتك، وتعمل بعدها بدون إنترنت.",
    );
    expect(document.querySelector(".times-card")).toBeNull();
    expect(text(".city-button")).toBe("اختر مدينتك");
    expect(text(".hijri-line")).toBe("١ رمضان ١٤٤٦ هـ");
    expect(highlight()).toBe(THEMES.isha.highlight);
    expect(text(".dedication")).toBe("(صدقة جارية عن المرحوم عبد الله)");
    fireEvent.click(screen.getByRole("button", { name: "اختيار المدينة" }));
    fireEvent.click(screen.getByRole("button", { name: "الإعدادات" }));
    expect(go.mock.calls).toEqual([["city"], ["settings"]]);
  });
});

describe("redrawing", () => {
  const setVisibility = (value: DocumentVisibilityState) =>
    void act(() => {
      Object.defineProperty(document, "visibilityState", { value, configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    });

  it("counts down each second as the countdown changes, and sleeps while hidden", () => {
    showHome(riyadh("2025-03-01", "14:55:00"));
    expect(text(".countdown-value")).toBe("٠١:٠٠:٠٠");
    tick(1);
    expect(text(".countdown-value")).toBe("٠٠:٥٩:٥٩");
    setVisibility("hidden");
    const clockReads = vi.spyOn(Date, "now");
    tick(120_000);
    expect(clockReads).not.toHaveBeenCalled();
    setVisibility("visible");
    expect(text(".countdown-value")).toBe("٠٠:٥٧:٥٩");
    clockReads.mockRestore();
  });

  it("redraws at once when it comes back on top", () => {
    const { view, go } = showHome(riyadh("2025-03-01", "14:55:00"));
    view.rerender(<HomeScreen go={go} shown={false} />);
    tick(30_000);
    expect(text(".countdown-value")).toBe("٠١:٠٠:٠٠");
    view.rerender(<HomeScreen go={go} shown />);
    expect(text(".countdown-value")).toBe("٠٠:٥٩:٣٠");
  });
});

describe("background photograph", () => {
  it("lays the overlay over the photograph, darkens the card and credits it", () => {
    const photoFor = vi.fn(() => ({
      asset: "/photos/own-04.jpg",
      caption: "ساعة مكة والمسجد الحرام نهاراً — مكة المكرمة",
    }));
    const { go } = showHome(riyadh("2025-03-01", "09:00:00"), { photoFor });
    expect(photoFor).toHaveBeenCalledWith("dhuhr", { year: 2025, month: 3, day: 1 });
    expect(document.querySelector(".home")?.classList.contains("on-photo")).toBe(true);
    const layer = document.querySelector(".home-background > div") as HTMLElement;
    expect(layer.style.backgroundImage).toContain("own-04.jpg");
    fireEvent.click(screen.getByRole("button", { name: /ساعة مكة/ }));
    expect(go).toHaveBeenCalledWith("credits");
  });

  it("asks for the photograph at the window's size in device pixels, and again when it is resized", () => {
    const setViewport = (width: number, height: number) => {
      Object.defineProperty(window, "innerWidth", { value: width, configurable: true });
      Object.defineProperty(window, "innerHeight", { value: height, configurable: true });
    };
    setViewport(460, 780);
    const photoFor = vi.fn(() => ({ asset: "/photos/own-04.jpg", caption: "x" }));
    showHome(riyadh("2025-03-01", "09:00:00"), { photoFor });
    const top = () =>
      [...document.querySelectorAll<HTMLElement>(".home-background > div")].at(-1)!.style
        .backgroundImage;
    expect(top()).toContain(`url("/photos/own-04.jpg?fit=512x896")`);
    setViewport(1200, 900);
    act(() => {
      window.dispatchEvent(new Event("resize"));
    });
    expect(top()).toContain(`url("/photos/own-04.jpg?fit=1280x1024")`);
  });

  it.each([
    [460, 780, 1, "512x896"],
    [460, 780, 2, "1024x1664"],
    [512, 896, 1, "512x896"], // on a step: not one more
    [1, 1, 1.25, "128x128"],
    [460, 780, 0, "512x896"], // no ratio reported: one
  ])("rounds %i × %i at ratio %s up to %s", (width, height, ratio, size) => {
    expect(fittedPhotoUrl("/p.jpg", width, height, ratio)).toBe(`/p.jpg?fit=${size}`);
  });

  it("draws the sky when the photographs are off", () => {
    updateSettings({ showPhotos: false });
    const photoFor = vi.fn(() => ({ asset: "/x.jpg", caption: "x" }));
    showHome(riyadh("2025-03-01", "09:00:00"), { photoFor });
    expect(photoFor).not.toHaveBeenCalled();
    const layer = document.querySelector(".home-background > div") as HTMLElement;
    expect(layer.style.backgroundImage).not.toContain("url");
  });
});
