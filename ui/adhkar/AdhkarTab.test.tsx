// @vitest-environment happy-dom
import { cleanup, fireEvent, screen } from "@testing-library/preact";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { adhkarCategory } from "./adhkar";
import { CLOSING_LINE, COUNT_HINT } from "./AdhkarCategoryView";
import { AdhkarTab } from "./AdhkarTab";
import { createAdhkarStores, type AdhkarStores } from "./stores";
import { createTestServices, renderWithServices } from "../app/testing/test_services";

const services = createTestServices();

let stores: AdhkarStores;
beforeEach(() => {
  localStorage.clear();
  stores = createAdhkarStores();
});
afterEach(cleanup);

const cards = () => [...document.querySelectorAll<HTMLButtonElement>(".zikr-card")];
const fill = () => document.querySelector<HTMLElement>(".adhkar-fill")!.style.width;
const progress = () => document.querySelector(".adhkar-progress")!.textContent;
const openCollection = (title: string) =>
  fireEvent.click(screen.getByRole("button", { name: new RegExp(`^${title}`) }));

describe("AdhkarTab", () => {
  it("lists the four collections with their item counts and the sources hint", () => {
    renderWithServices(<AdhkarTab stores={stores} />, services);
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("الأذكار");
    expect([...document.querySelectorAll(".adhkar-row")].map((row) => row.textContent)).toEqual([
      "أذكار بعد الصلاةبعد السلام من الصلاة المفروضة١٣ ذكراً",
      "أذكار الصباحمن بعد الفجر إلى طلوع الشمس١٧ ذكراً",
      "أذكار المساءمن بعد العصر إلى غروب الشمس١٦ ذكراً",
      "أذكار النومعند النوم٨ أذكار",
    ]);
    expect(document.querySelector(".adhkar-hint")!.textContent).toBe(
      "النصوص من كتب السنة مع رقم الحديث تحت كل ذكر (المرجع: حصن المسلم ومصادره).",
    );
  });

  it("counts cards down, completes the collection at once, and restarts it", () => {
    renderWithServices(<AdhkarTab stores={stores} />, services);
    openCollection("أذكار النوم");
    const sleep = adhkarCategory("sleep");
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("أذكار النوم");
    expect(cards().map((card) => card.querySelector(".zikr-counter")!.textContent)).toEqual([
      "١",
      "٣",
      "٣",
      "٣",
      "١",
      "٣٣",
      "٣٣",
      "٣٤",
    ]);
    // the page's own hint, not a native tooltip, which would sit above the adhan overlay
    expect(cards()[0].querySelector(".page-hint")!.textContent).toBe(COUNT_HINT);
    expect(cards()[0].hasAttribute("title")).toBe(false);
    expect(cards()[0].querySelector(".zikr-note")!.textContent).toBe("آية الكرسي");
    expect(cards()[0].querySelector(".zikr-source")!.textContent).toBe("البخاري (٢٣١١)");
    expect(progress()).toBe("٠ / ٨");

    fireEvent.click(cards()[0]);
    expect(cards()[0].getAttribute("aria-disabled")).toBe("true");
    expect(cards()[0].classList.contains("complete")).toBe(true);
    expect(cards()[0].querySelector(".zikr-counter svg")).not.toBeNull();
    fireEvent.click(cards()[0]);
    expect(stores.counts.get().done["sleep:kursi"]).toBe(1);
    expect(progress()).toBe("١ / ٨");
    expect(fill()).toBe("12.5%");

    sleep.items.forEach((item, index) => {
      for (let tap = 0; tap < item.count; tap++) {
        expect(screen.queryByText(CLOSING_LINE)).toBeNull();
        fireEvent.click(cards()[index]);
      }
    });
    expect(screen.getByText(CLOSING_LINE)).toBeTruthy();
    expect(fill()).toBe("100%");
    expect(progress()).toBe("٨ / ٨");

    fireEvent.click(screen.getByRole("button", { name: "البدء من جديد" }));
    expect(screen.queryByText(CLOSING_LINE)).toBeNull();
    expect(fill()).toBe("0%");
    expect(cards().some((card) => card.classList.contains("complete"))).toBe(false);
  });

  it("keeps one text size for every collection and counts across leaving a collection", () => {
    renderWithServices(<AdhkarTab stores={stores} />, services);
    openCollection("أذكار الصباح");
    const size = () => document.querySelector<HTMLElement>(".zikr-text")!.style.fontSize;
    expect(size()).toBe("24px");
    fireEvent.click(screen.getByRole("button", { name: "تكبير الخط" }));
    fireEvent.click(screen.getByRole("button", { name: "تكبير الخط" }));
    expect(size()).toBe("28px");
    fireEvent.click(screen.getByRole("button", { name: "تصغير الخط" }));
    fireEvent.click(cards()[1]);
    fireEvent.click(screen.getByRole("button", { name: "رجوع" }));
    openCollection("أذكار المساء");
    expect(size()).toBe("26px");
    expect(cards()[1].querySelector(".zikr-counter")!.textContent).toBe("٣");
    fireEvent.click(screen.getByRole("button", { name: "رجوع" }));
    openCollection("أذكار الصباح");
    expect(cards()[1].querySelector(".zikr-counter")!.textContent).toBe("٢");
  });
});
