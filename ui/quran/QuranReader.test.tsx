// @vitest-environment happy-dom
import { act, cleanup, fireEvent, screen } from "@testing-library/preact";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { createTestServices, renderWithServices } from "../app/testing/test_services";
import { verseCopyText } from "./copy";
import { QuranReader } from "./QuranReader";
import type { QuranServices } from "./quran_services";
import type { VerseRef } from "./surahs";
import { freshQuranTab, inQuranTab } from "./testing/quran_services";
import { shippedQuranData } from "./testing/data_files";
import { ScriptedVisibility } from "./testing/visibility";

const services = createTestServices();
const updateSettings = services.settings.set;

let quran: QuranServices;

beforeEach(() => {
  quran = freshQuranTab(services);
  ScriptedVisibility.all = [];
  vi.stubGlobal("IntersectionObserver", ScriptedVisibility);
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "Date"] });
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

const verse = (ayah: number) => document.querySelector(`[data-ayah="${ayah}"]`) as HTMLElement;
const highlighted = () =>
  [...document.querySelectorAll(".verse.highlighted")].map((el) =>
    Number((el as HTMLElement).dataset.ayah),
  );
const wait = (ms: number) => void act(() => void vi.advanceTimersByTime(ms));

function reader(target: VerseRef) {
  const open = vi.fn();
  const view = renderWithServices(
    inQuranTab(quran, <QuranReader target={target} open={open} back={() => {}} />),
    services,
  );
  return {
    open,
    retarget: (next: VerseRef) =>
      view.rerender(inQuranTab(quran, <QuranReader target={next} open={open} back={() => {}} />)),
  };
}

describe("QuranReader", () => {
  it("highlights an opened verse above 1 for 2.5 s, again on every fresh opening, and verse 1 never", () => {
    const { retarget } = reader({ surah: 2, ayah: 255 });
    expect(document.querySelectorAll(".verse")).toHaveLength(286);
    expect(highlighted()).toEqual([255]);
    wait(2499);
    expect(highlighted()).toEqual([255]);
    wait(1);
    expect(highlighted()).toEqual([]);

    retarget({ surah: 2, ayah: 255 }); // the same verse, a new record
    expect(highlighted()).toEqual([255]);
    wait(2000);
    retarget({ surah: 2, ayah: 100 });
    wait(600); // the older timer must not clear the newer highlight
    expect(highlighted()).toEqual([100]);
    retarget({ surah: 2, ayah: 1 });
    expect(highlighted()).toEqual([]);
    expect(screen.getByText(/^الآية/).textContent).toBe("الآية ١ من ٢٨٦");
  });

  it("records the last verse read only after it stayed current for 800 ms", () => {
    reader({ surah: 18, ayah: 1 });
    const visibility = ScriptedVisibility.latest();
    act(() =>
      visibility.show([
        [verse(1), false],
        [verse(10), true],
        [verse(11), true],
      ]),
    );
    expect(screen.getByText(/^الآية/).textContent).toBe("الآية ١٠ من ١١٠");
    wait(500);
    // scrolled on before 800 ms: verse 10 is passed over
    act(() =>
      visibility.show([
        [verse(10), false],
        [verse(11), false],
        [verse(40), true],
      ]),
    );
    wait(799);
    expect(quran.reading.get().lastRead).toBeNull();
    wait(1);
    expect(quran.reading.get().lastRead).toMatchObject({ surah: 18, ayah: 40 });
    // nothing in view keeps the current verse
    act(() => visibility.show([[verse(40), false]]));
    expect(screen.getByText(/^الآية/).textContent).toBe("الآية ٤٠ من ١١٠");
  });

  it.each([
    ["60 % of a verse inside the body", { ratio: 0.6, height: 120 }, 41],
    ["a verse too tall for 60 % of it to fit, filling the body", { ratio: 0.45, height: 500 }, 41],
    ["a verse too tall, taking up less than 60 % of the body", { ratio: 0.25, height: 280 }, 40],
    ["less than 60 % of a short verse", { ratio: 0.55, height: 110 }, 40],
  ])("a verse is on screen with %s", (_, seen, current) => {
    reader({ surah: 18, ayah: 40 });
    const visibility = ScriptedVisibility.latest();
    act(() =>
      visibility.show([
        [verse(40), false],
        [verse(41), seen],
      ]),
    );
    expect(screen.getByText(/^الآية/).textContent).toBe(
      `الآية ${current === 41 ? "٤١" : "٤٠"} من ١١٠`,
    );
  });

  it("leaving the reader before 800 ms records nothing", () => {
    reader({ surah: 3, ayah: 7 });
    wait(700);
    cleanup();
    wait(500);
    expect(quran.reading.get().lastRead).toBeNull();
  });

  it("steps the font by 2 within 20 to 48", () => {
    reader({ surah: 1, ayah: 1 });
    const size = () => (verse(1).querySelector("p") as HTMLElement).style.fontSize;
    const bigger = screen.getByRole("button", { name: "تكبير الخط" });
    const smaller = screen.getByRole("button", { name: "تصغير الخط" });
    expect(smaller.textContent).toBe("أ−");
    const seen: string[] = [];
    for (let i = 0; i < 10; i++) {
      fireEvent.click(bigger);
      seen.push(size());
    }
    expect(seen).toEqual([
      "32px",
      "34px",
      "36px",
      "38px",
      "40px",
      "42px",
      "44px",
      "46px",
      "48px",
      "48px",
    ]);
    for (let i = 0; i < 20; i++) fireEvent.click(smaller);
    expect(size()).toBe("20px");
  });

  it("opens one verse menu at a time and bookmarks from it", () => {
    reader({ surah: 112, ayah: 1 });
    fireEvent.click(verse(2));
    fireEvent.click(verse(3));
    expect(document.querySelectorAll(".verse-menu")).toHaveLength(1);
    expect(highlighted()).toEqual([3]);
    fireEvent.click(screen.getByRole("button", { name: "إضافة علامة مرجعية" }));
    expect(quran.reading.get().bookmarks).toMatchObject([{ surah: 112, ayah: 3 }]);
    expect(document.querySelector(".verse-menu")).toBeNull();
    expect(verse(3).querySelector(".verse-mark")).not.toBeNull();
    fireEvent.click(verse(3));
    fireEvent.click(screen.getByRole("button", { name: "إزالة العلامة المرجعية" }));
    expect(quran.reading.get().bookmarks).toEqual([]);
    fireEvent.click(verse(4));
    fireEvent.click(verse(4));
    expect(document.querySelector(".verse-menu")).toBeNull();
  });

  it("copies the verse without its number and with an Arabic-Indic reference", async () => {
    updateSettings({ numerals: "latn" });
    const writeText = vi.fn(async () => {});
    vi.stubGlobal("navigator", { clipboard: { writeText } });
    reader({ surah: 112, ayah: 1 });
    fireEvent.click(verse(1));
    fireEvent.click(screen.getByRole("button", { name: "نسخ الآية" }));
    const line = shippedQuranData().text.ayahText({ surah: 112, ayah: 1 });
    const copied = `\uFD3F${line.slice(0, line.lastIndexOf("\u00A0"))}\uFD3E\n[الإخلاص: ١]`;
    expect(writeText).toHaveBeenCalledWith(copied);
    expect(
      verseCopyText(shippedQuranData().text.ayahText({ surah: 2, ayah: 255 }), {
        surah: 2,
        ayah: 255,
      }),
    ).toMatch(/^\uFD3F[^٠-٩]+\uFD3E\n\[البقرة: ٢٥٥\]$/);
  });

  it("marks, counts and centres the verse recited in this surah, and only in this surah", () => {
    reader({ surah: 2, ayah: 1 });
    const body = document.querySelector(".reader-body") as HTMLElement;
    const scrollTo = vi.fn();
    body.scrollTo = scrollTo as typeof body.scrollTo;
    Object.defineProperty(body, "clientHeight", { value: 600 });
    for (const ayah of [5, 6]) {
      Object.defineProperty(verse(ayah), "offsetTop", { value: ayah * 100 });
      Object.defineProperty(verse(ayah), "offsetHeight", { value: 100 });
    }
    const counter = () => document.querySelector(".reader-foot")?.textContent;
    const recite = (surah: number, ayah: number) =>
      void act(() =>
        quran.player.state.set({ status: "playing", surah, ayah, reciterId: "", error: null }),
      );

    recite(2, 0); // the basmala: no block to mark or move to, counted as verse 1
    expect([highlighted(), counter(), scrollTo.mock.calls]).toEqual([[], "الآية ١ من ٢٨٦", []]);
    recite(2, 5);
    expect([highlighted(), counter()]).toEqual([[5], "الآية ٥ من ٢٨٦"]);
    expect(scrollTo).toHaveBeenLastCalledWith({ top: 500 - (600 - 100) / 2, behavior: "smooth" });

    act(() => quran.reading.set({ followPlayback: false }));
    scrollTo.mockClear();
    recite(2, 6);
    expect([highlighted(), counter(), scrollTo.mock.calls]).toEqual([[6], "الآية ٦ من ٢٨٦", []]);
    // recitation elsewhere leaves the reader on its own current verse
    recite(3, 2);
    expect([highlighted(), counter()]).toEqual([[], "الآية ١ من ٢٨٦"]);
  });

  it.each([
    [1, false, null, "السورة التالية: البقرة"],
    [9, false, "السورة السابقة: الأنفال", "السورة التالية: يونس"],
    [2, true, "السورة السابقة: الفاتحة", "السورة التالية: آل عمران"],
    [114, true, "السورة السابقة: الفلق", null],
  ])("surah %i: basmala %s, neighbours", (surah, basmala, previous, next) => {
    const { open } = reader({ surah, ayah: 1 });
    expect(document.querySelector(".basmala") !== null).toBe(basmala);
    const labels = [...document.querySelectorAll(".surah-nav button")].map((b) => b.textContent);
    expect(labels).toEqual([next, previous].filter(Boolean));
    fireEvent.click(document.querySelector(".surah-nav button")!);
    expect(open).toHaveBeenCalledWith({ surah: next ? surah + 1 : surah - 1, ayah: 1 });
  });
});
