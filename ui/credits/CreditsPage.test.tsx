// @vitest-environment happy-dom
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { cleanup, fireEvent, screen, waitFor } from "@testing-library/preact";
import { afterEach, describe, expect, it, vi } from "vitest";
import { SOUND_CATALOGUE } from "../app/models/sound_catalogue";
import { RECITERS } from "../quran/reciters";
import { createTestServices, renderWithServices } from "../app/testing/test_services";
import { CreditsPage } from "./CreditsPage";

const services = createTestServices();
const render = (ui: Parameters<typeof renderWithServices>[0]) => renderWithServices(ui, services);
import { joinPhotographs, PHOTOGRAPHS, OWN_PHOTO_CREDIT, type Photograph } from "./photographs";
import { QURAN_SOURCES } from "./sources";

afterEach(cleanup);

const headings = () => [...document.querySelectorAll("h1, h2")].map((h) => h.textContent);
const rowsUnder = (heading: string) => {
  const section = [...document.querySelectorAll("section")].find(
    (s) => s.querySelector("h2")?.textContent === heading,
  );
  return [...(section?.querySelectorAll(".credit-row") ?? [])].map((row) => ({
    title: row.querySelector(".credit-title")?.textContent,
    line: row.querySelector(".credit-line")?.textContent,
  }));
};

const openPhoto: Photograph = {
  ...PHOTOGRAPHS[0],
  id: "open-01",
  title: "جامع",
  place: "دمشق",
  author: "Someone",
  license: "CC BY-SA 4.0",
  sourceUrl: "https://commons.wikimedia.org/wiki/File:X.jpg",
  source: "Wikimedia Commons",
};

describe("CreditsPage", () => {
  it("shows every section in order, the photographs' only when there are some", () => {
    const own = joinPhotographs(PHOTOGRAPHS, { "own-02": "/a.jpg", "own-06": "/b.jpg" });
    render(<CreditsPage back={() => {}} photos={[...own, { ...openPhoto, asset: "/c.jpg" }]} />);
    expect(headings()).toEqual([
      "الحقوق والمصادر",
      "المصحف الشريف (النص لا يُعدَّل إطلاقاً)",
      OWN_PHOTO_CREDIT,
      "صور من مصادر مفتوحة",
      "أصوات الأذان (Wikimedia Commons)",
      "المكتبات والخطوط",
    ]);
    expect(rowsUnder(OWN_PHOTO_CREDIT)).toEqual([
      { title: "المسجد الحرام وساعة مكة — مكة المكرمة", line: PHOTOGRAPHS[1].license },
      { title: "مسجد المبرة — الزقازيق، الشرقية", line: PHOTOGRAPHS[5].license },
    ]);
    expect(rowsUnder("صور من مصادر مفتوحة")).toEqual([
      {
        title: "جامع — دمشق",
        line: "Someone\u00A0· CC BY-SA 4.0\u00A0· https://commons.wikimedia.org/wiki/File:X.jpg",
      },
    ]);

    cleanup();
    render(<CreditsPage back={() => {}} photos={[]} />);
    expect(headings()).toEqual([
      "الحقوق والمصادر",
      "المصحف الشريف (النص لا يُعدَّل إطلاقاً)",
      "أصوات الأذان (Wikimedia Commons)",
      "المكتبات والخطوط",
    ]);
  });

  it("credits each shipped adhan recording and says how they were changed", () => {
    render(<CreditsPage back={() => {}} photos={[]} />);
    expect(rowsUnder("أصوات الأذان (Wikimedia Commons)")).toEqual(
      SOUND_CATALOGUE.items.map((sound) => ({
        title: sound.title,
        line: `${sound.author}\u00A0· ${sound.license}\u00A0· ${sound.sourceUrl}`,
      })),
    );
    expect(screen.getByText(/^عُدّلت الأصوات: /)).toBeTruthy();
    expect(rowsUnder("أصوات الأذان (Wikimedia Commons)")[0]).toEqual({
      title: "أذان يختمه دعاء ما بعد الأذان",
      line: "Andrewler\u00A0· CC BY-SA 4.0\u00A0· https://commons.wikimedia.org/wiki/File:Azan.ogg",
    });
  });

  it("lists the Quran sources with their addresses, the libraries and the table's notice", () => {
    const back = vi.fn();
    render(<CreditsPage back={back} photos={[]} />);
    const quran = rowsUnder("المصحف الشريف (النص لا يُعدَّل إطلاقاً)");
    expect(quran.map((row) => row.title)).toEqual([
      "نص المصحف",
      "خط المصحف",
      "التلاوات",
      "فهرس البحث وبيانات السور",
    ]);
    QURAN_SOURCES.forEach((_, i) => expect(quran[i].line).toMatch(/\u00A0· https:\/\/\S+$/));
    for (const reciter of RECITERS) expect(quran[2].line).toContain(reciter.name);
    // versions take the chosen digits; the Latin names beside them keep theirs
    expect(quran[1].line).toContain("(الإصدار ٢.٢)");
    expect(quran[0].line).toMatch(/الإصدار [٠-٩.]+، رخصة MIT/);

    const libraries = rowsUnder("المكتبات والخطوط");
    expect(libraries.find((row) => row.title === "GStreamer")?.line).toBe(
      "تشغيل الصوت\u00A0· LGPL-2.1+",
    );
    expect(libraries.at(-2)?.line).toBe("الخط\u00A0· SIL OFL 1.1");
    expect(document.querySelector(".credit-notice:not(.credit-terms-text)")?.textContent).toMatch(
      /^Copyright \(c\) 2018 Mohammed H Alshehri[\s\S]*Permission is hereby granted/,
    );
    fireEvent.click(screen.getByRole("button", { name: "رجوع" }));
    expect(back).toHaveBeenCalledOnce();
  });

  it("names the Quran font and data package versions that this build ships", () => {
    // the font file the page loads and the pinned package, read from where the build takes them
    const fonts = readFileSync(join(import.meta.dirname, "../app/services/fonts.ts"), "utf8");
    const [, major, minor] = /uthmanic-hafs-v(\d)(\d)\.ttf/.exec(fonts) ?? [];
    const pkg = JSON.parse(readFileSync(join(import.meta.dirname, "../package.json"), "utf8"));
    expect(QURAN_SOURCES[1].detail).toContain(`(الإصدار ${major}.${minor})`);
    expect(QURAN_SOURCES[0].detail).toContain(`الإصدار ${pkg.dependencies["@ghoran/text"]}`);
  });

  it.each([
    { numerals: "arab", answer: "0.9.1", shown: "نورفيا، الإصدار ٠.٩.١" },
    { numerals: "latn", answer: "1.10.2", shown: "نورفيا، الإصدار 1.10.2" },
  ] as const)(
    "names the installed version $answer in the user's digits ($numerals)",
    async ({ numerals, answer, shown }) => {
      const withVersion = createTestServices({ app_version: answer });
      withVersion.settings.set({ numerals });
      renderWithServices(<CreditsPage back={() => {}} photos={[]} />, withVersion);
      await waitFor(() =>
        expect(document.querySelector(".credits-version")?.textContent).toBe(shown),
      );
    },
  );

  it("names no version where the core gives none (a browser)", async () => {
    render(<CreditsPage back={() => {}} photos={[]} />);
    await waitFor(() => expect(services.host.commands()).toContain("app_version"));
    expect(document.querySelector(".credits-version")).toBeNull();
  });

  it("shows the Quran font's terms in full and names the file they ship in", () => {
    render(<CreditsPage back={() => {}} photos={[]} />);
    const terms = document.querySelector(".credit-terms")!;
    expect(terms.closest(".credit-row")?.querySelector(".credit-title")?.textContent).toBe(
      "خط المصحف",
    );
    expect(terms.querySelector("summary")?.textContent).toContain("quran-font-licence.txt");
    expect(terms.querySelector("pre")?.textContent).toContain(
      "ELECTRONIC END-USER LICENSE AGREEMENT",
    );
  });

  it("never sets a separating dot beside an Arabic-Indic digit, where it reads as a zero", () => {
    const own = joinPhotographs(PHOTOGRAPHS, { "own-02": "/a.jpg" });
    render(<CreditsPage back={() => {}} photos={[...own, { ...openPhoto, asset: "/c.jpg" }]} />);
    const lines = [...document.querySelectorAll(".credit-line")].map((l) => l.textContent ?? "");
    // versions are written in the user's digits, Arabic-Indic by default
    expect(lines.filter((line) => /[\u0660-\u0669]/.test(line)).length).toBeGreaterThan(0);
    expect(
      lines.filter((line) => /[\u0660-\u0669][\s\u00A0]*·|·[\s\u00A0]*[\u0660-\u0669]/.test(line)),
    ).toEqual([]);
  });
});
