// @vitest-environment happy-dom
import { act, cleanup, fireEvent, screen } from "@testing-library/preact";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { createTestServices, renderWithServices } from "../app/testing/test_services";
import { QuranLibrary } from "./QuranLibrary";
import type { Bookmark } from "./reading_state";
import type { QuranServices } from "./quran_services";
import { freshQuranTab, inQuranTab } from "./testing/quran_services";

const services = createTestServices();
const updateSettings = services.settings.set;

let quran: QuranServices;

beforeEach(() => {
  quran = freshQuranTab(services);
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

function library() {
  const open = vi.fn();
  renderWithServices(inQuranTab(quran, <QuranLibrary open={open} />), services);
  return open;
}

function search(text: string) {
  fireEvent.input(screen.getByRole("searchbox"), { target: { value: text } });
  act(() => void vi.advanceTimersByTime(1)); // the deferred query
}

const results = () => document.querySelector(".search-results, .quran-muted");
const titles = () =>
  [...document.querySelectorAll(".quran-section-title")].map((h) => h.textContent);

describe("QuranLibrary", () => {
  it("shows the start panel, the surah list and switches to the juz list", () => {
    const open = library();
    expect(screen.getByText(/^ابدأ القراءة من أي سورة/)).toBeTruthy();
    expect(document.querySelectorAll(".quran-list > li")).toHaveLength(114);
    const second = document.querySelectorAll(".quran-row")[1];
    expect(second.textContent).toBe("٢البقرةمدنية، ٢٨٦ آيةص ٢");
    fireEvent.click(screen.getByRole("tab", { name: "الأجزاء" }));
    const rows = document.querySelectorAll(".quran-row");
    expect(rows).toHaveLength(30);
    expect(rows[1].textContent).toBe("٢الجزء ٢يبدأ من البقرة، الآية ١٤٢");
    fireEvent.click(rows[1]);
    expect(open).toHaveBeenCalledWith(expect.objectContaining({ surah: 2, ayah: 142 }));
  });

  it("writes no middle dot in the surah and juz lists, and counts verses in agreement", () => {
    quran.reading.set({ bookmarks: [{ surah: 2, ayah: 255, at: 1 }] });
    library();
    const rows = () => [...document.querySelectorAll(".quran-row")].map((row) => row.textContent);
    const surahRows = rows();
    fireEvent.click(screen.getByRole("tab", { name: "الأجزاء" }));
    // beside Arabic-Indic digits the dot has the shape of a zero: «٧ · آية» reads «٧٠ آية»
    expect(
      [...surahRows, ...rows(), document.body.textContent].filter((t) => t.includes("·")),
    ).toEqual([]);
    expect(surahRows[0]).toContain("مكية، ٧ آيات");
    expect(surahRows[107]).toContain("مكية، ٣ آيات");
    expect(surahRows[1]).toContain("مدنية، ٢٨٦ آية");
    expect(surahRows[13]).toContain("إبراهيم");
  });

  it("clears the search with its one clear button, the field drawing none of its own", () => {
    library();
    const field = screen.getByRole<HTMLInputElement>("searchbox");
    // a search-type field gets the engine's cancel button beside ours
    expect(field.type).toBe("text");
    expect(screen.queryByRole("button", { name: "مسح" })).toBeNull();
    search("كهف");
    fireEvent.click(screen.getByRole("button", { name: "مسح" }));
    act(() => void vi.advanceTimersByTime(1));
    expect(field.value).toBe("");
    expect(results()).toBeNull();
  });

  it("offers to continue from the last verse read", () => {
    quran.reading.set({ lastRead: { surah: 18, ayah: 10, at: 1 } });
    const open = library();
    const card = document.querySelector(".continue-card")!;
    expect(card.textContent).toBe("أكمل من حيث توقفتسورة الكهف، الآية ١٠");
    fireEvent.click(card);
    expect(open).toHaveBeenCalledWith({ surah: 18, ayah: 10, at: 1 });
  });

  it.each([
    [4, false],
    [5, true],
  ])("with %i bookmarks the 'show all' link is %s", (count, link) => {
    const marks: Bookmark[] = Array.from({ length: count }, (_, i) => ({
      surah: 2,
      ayah: i + 1,
      at: i,
    }));
    quran.reading.set({ bookmarks: marks });
    const open = library();
    const rows = () => document.querySelectorAll(".bookmark-row");
    expect(document.querySelector(".bookmarks h2 span")?.textContent).toBe(
      `العلامات المرجعية (${"٤٥"[count - 4]})`,
    );
    expect(rows()).toHaveLength(4);
    expect(screen.queryByRole("button", { name: "عرض الكل" }) !== null).toBe(link);
    if (link) {
      fireEvent.click(screen.getByRole("button", { name: "عرض الكل" }));
      expect(rows()).toHaveLength(5);
      expect(screen.getByRole("button", { name: "عرض أقل" })).toBeTruthy();
    }
    expect(rows()[0].querySelector(".bookmark-snippet")?.textContent).toMatch(/\u00A0١$/);
    fireEvent.click(screen.getAllByRole("button", { name: "حذف العلامة" })[0]);
    expect(open).not.toHaveBeenCalled();
    expect(quran.reading.get().bookmarks).toHaveLength(count - 1);
  });

  it("shows only the reference card for ٢:٢٥٥ and opens the verse from it", () => {
    const open = library();
    search("٢:٢٥٥");
    expect(results()?.textContent).toBe("الانتقال إلى البقرة: الآية ٢٥٥");
    fireEvent.click(document.querySelector(".continue-card")!);
    expect(open).toHaveBeenCalledWith({ surah: 2, ayah: 255 });
    search("2 : 255");
    expect(results()?.textContent).toBe("الانتقال إلى البقرة: الآية ٢٥٥");
  });

  it.each([
    ["2", ["السور"], "البقرة"],
    // the word also stands in four verses; the surah comes first
    ["بقرة", ["السور", "الآيات (٤)"], "البقرة"],
    ["ق", ["السور"], "البقرة"],
  ])("lists surahs for %s", (query, sectionTitles, first) => {
    library();
    search(query);
    expect(titles()).toEqual(sectionTitles);
    expect(document.querySelector(".quran-row strong")?.textContent).toBe(first);
    expect(document.querySelectorAll(".quran-row").length).toBeLessThanOrEqual(10);
  });

  it.each([
    ["115", "لا توجد نتائج. جرّب كلمة أخرى أو جزءاً من الآية."],
    ["!؟", "لا توجد نتائج. جرّب كلمة أخرى أو جزءاً من الآية."],
    ["ظ", "اكتب حرفين على الأقل"],
    ["\u{20000}", "اكتب حرفين على الأقل"], // one character, two UTF-16 units
    ["2:287", "لا توجد نتائج. جرّب كلمة أخرى أو جزءاً من الآية."],
  ])("answers %s with its message", (query, message) => {
    library();
    search(query);
    expect(results()?.textContent).toBe(message);
  });

  it("titles a capped verse list with the limit and the total, and opens a hit", () => {
    updateSettings({ numerals: "latn" });
    const open = library();
    search("الله");
    expect(titles()).toEqual(["الآيات (أول 150 من 1746)"]);
    expect(document.querySelectorAll(".verse-hit")).toHaveLength(150);
    search("القيوم كرسيه");
    expect(titles()).toEqual(["الآيات (1)"]);
    const hit = document.querySelector(".verse-hit")!;
    expect(hit.querySelector("small")?.textContent).toBe("البقرة، الآية 255");
    expect(hit.querySelector(".quran-font")?.textContent).toMatch(/\u00A0٢٥٥$/);
    fireEvent.click(hit);
    expect(open).toHaveBeenCalledWith({ surah: 2, ayah: 255 });
    fireEvent.click(screen.getByRole("button", { name: "مسح" }));
    act(() => void vi.advanceTimersByTime(1));
    expect(document.querySelectorAll(".quran-list > li")).toHaveLength(114);
  });
});
