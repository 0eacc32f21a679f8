// @vitest-environment happy-dom
import { act, cleanup, fireEvent, screen } from "@testing-library/preact";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { CITIES } from "../models/cities";
import type { PlaceIndex } from "../places/place_search";
import { shippedPlaceIndex } from "../places/testing/shipped_places";
import { CityPicker } from "./CityPicker";
import { SETTINGS_KEY } from "../models/settings";
import { createTestServices, renderWithServices } from "../testing/test_services";
import { OSLO } from "../testing/places";
import { listValue } from "../testing/list_box";

const services = createTestServices();
const shippedIndex = shippedPlaceIndex();
const neverLoads = () => new Promise<PlaceIndex>(() => {});
const { get: getSettings, set: updateSettings, subscribe: subscribeSettings } = services.settings;

const cityRows = () => screen.queryAllByRole("listitem");
const rowOf = (name: string) => screen.getByText(name).closest("button")!;
const checked = () =>
  cityRows()
    .filter((li) => li.querySelector(".city-check"))
    .map((li) => li.querySelector(".city-name")!.textContent);
const searchField = () => screen.getByPlaceholderText("ابحث عن مدينة أو دولة (عربي أو English)");
const type = (text: string) => fireEvent.input(searchField(), { target: { value: text } });

function locationOf(id: string) {
  const city = CITIES.find((c) => c.id === id)!;
  const { name, latitude, longitude, country, timeZone } = city;
  return { cityId: id, name, latitude, longitude, country, timeZone };
}

describe("CityPicker", () => {
  let back: ReturnType<typeof vi.fn<() => void>>;

  beforeEach(() => {
    localStorage.clear();
    updateSettings({ location: locationOf("cairo") });
    back = vi.fn<() => void>();
    renderWithServices(<CityPicker back={back} loadPlaces={neverLoads} />, services);
  });
  afterEach(cleanup);

  it("opens focused on the search with every city, its country and the chosen one checked", () => {
    expect(screen.getByText("اختيار المدينة", { selector: "h1" })).toBeTruthy();
    expect(document.activeElement).toBe(searchField());
    expect(cityRows()).toHaveLength(163);
    expect(rowOf("الرياض").textContent).toContain("السعودية");
    expect(rowOf("سيدني").textContent).toContain("أستراليا");
    expect(checked()).toEqual(["القاهرة"]);

    act(() => updateSettings({ location: locationOf("amman") }));
    expect(checked()).toEqual(["عمّان"]);
  });

  it("filters on every keystroke and says when nothing matches", () => {
    type("م");
    const afterOne = cityRows().length;
    type("مكه");
    expect(cityRows().map((li) => li.querySelector(".city-name")!.textContent)).toEqual([
      "مكة المكرمة",
    ]);
    expect(afterOne).toBeGreaterThan(1);

    type("xyz");
    expect(cityRows()).toHaveLength(0);
    expect(screen.getByText("لا توجد نتائج")).toBeTruthy();

    type("");
    expect(cityRows()).toHaveLength(163);
  });

  it.each(["sydney", "cairo"])("choosing %s stores the whole location and closes", (id) => {
    const listener = vi.fn();
    const unsubscribe = subscribeSettings(listener);
    type(CITIES.find((c) => c.id === id)!.nameEn);
    fireEvent.click(rowOf(CITIES.find((c) => c.id === id)!.name));
    unsubscribe();

    expect(listener).toHaveBeenCalledTimes(1);
    expect(getSettings().location).toEqual(locationOf(id));
    expect(JSON.parse(localStorage.getItem(SETTINGS_KEY)!).location).toEqual(locationOf(id));
    expect(back).toHaveBeenCalledTimes(1);
  });

  it("goes back without touching the settings", () => {
    const before = getSettings();
    fireEvent.click(screen.getByLabelText("رجوع"));
    expect(back).toHaveBeenCalledTimes(1);
    expect(getSettings()).toBe(before);
  });
});

describe("CityPicker with the world's places", () => {
  let back: ReturnType<typeof vi.fn<() => void>>;
  const field = (label: string) => screen.getByLabelText<HTMLInputElement>(label);
  const fill = (label: string, value: string) =>
    fireEvent.input(field(label), { target: { value } });
  const zoneButton = () => screen.getByRole("combobox", { name: "المنطقة الزمنية" });

  async function open(load: () => Promise<PlaceIndex> = async () => shippedIndex) {
    localStorage.clear();
    updateSettings({ location: null });
    back = vi.fn<() => void>();
    renderWithServices(<CityPicker back={back} loadPlaces={load} />, services);
    await act(async () => {});
  }
  afterEach(cleanup);

  it("finds a listed place after the catalogue and stores it like a catalogue city", async () => {
    await open();
    type("oslo");
    const first = cityRows()[0];
    expect(first.querySelector(".city-name")!.textContent).toBe("Oslo");
    expect(first.querySelector(".city-country")!.textContent).toBe(
      "النرويج — ٥٩٫٩١ شمالاً، ١٠٫٧٥ شرقاً",
    );
    type("Sweden");
    expect(cityRows()[0].textContent).toContain("ستوكهولم");
    expect(screen.getByText("نتائج أخرى كثيرة؛ اكتب أكثر لتضييق البحث.")).toBeTruthy();

    type("oslo");
    fireEvent.click(cityRows()[0].querySelector("button")!);
    expect(getSettings().location).toEqual(OSLO);
    expect(back).toHaveBeenCalledTimes(1);
  });

  it("keeps the catalogue when the places cannot be read", async () => {
    await open(() => Promise.reject(new Error("HTTP 404")));
    expect(
      screen.getByText("تعذّر تحميل قائمة مدن العالم؛ مدن القائمة الأساسية متاحة."),
    ).toBeTruthy();
    expect(cityRows()).toHaveLength(163);
  });

  it("saves a custom place with the zone and country proposed from its coordinates", async () => {
    await open();
    fireEvent.click(screen.getByText("موقع مخصص"));
    fill("الاسم", "الكوخ");
    fill("خط العرض", "٦٣٫٤٣");
    fill("خط الطول", "10,39");
    expect(listValue(zoneButton())).toBe("Europe/Oslo");
    expect(screen.getByText("مقترحة من الإحداثيات (أقرب مدينة: Trondheim)")).toBeTruthy();
    fireEvent.click(screen.getByText("حفظ الموقع"));
    expect(getSettings().location).toEqual({
      cityId: "custom",
      name: "الكوخ",
      latitude: 63.43,
      longitude: 10.39,
      country: "NO",
      timeZone: "Europe/Oslo",
    });
    expect(back).toHaveBeenCalledTimes(1);
  });

  it("takes a zone chosen from its list by the keyboard over the proposed one", async () => {
    await open();
    fireEvent.click(screen.getByText("موقع مخصص"));
    fill("الاسم", "الكوخ");
    fill("خط العرض", "63.43");
    fill("خط الطول", "10.39");
    // the label names the list's button, as it named the field
    expect(screen.getByLabelText("المنطقة الزمنية")).toBe(zoneButton());
    fireEvent.keyDown(zoneButton(), { key: "ArrowDown" });
    const list = screen.getByRole("listbox", { name: "المنطقة الزمنية" });
    expect(list.querySelector('[aria-selected="true"]')!.textContent).toBe("Europe/Oslo");
    for (const key of "Europe/Ber") fireEvent.keyDown(list, { key });
    fireEvent.keyDown(list, { key: "Enter" });
    expect(screen.queryByRole("listbox")).toBeNull();
    expect(zoneButton().textContent).toBe("Europe/Berlin");
    expect(screen.queryByText(/مقترحة من الإحداثيات/)).toBeNull();
    fireEvent.click(screen.getByText("حفظ الموقع"));
    expect(getSettings().location).toMatchObject({ name: "الكوخ", timeZone: "Europe/Berlin" });
  });

  it("says what is wrong with each field and stores nothing", async () => {
    await open();
    fireEvent.click(screen.getByText("موقع مخصص"));
    fill("خط العرض", "٩٥");
    fill("خط الطول", "شرق");
    fireEvent.click(screen.getByText("حفظ الموقع"));
    for (const text of [
      "أدخل اسماً للموقع",
      "خط العرض لا يتجاوز ٩٠ شمالاً أو جنوباً",
      "اكتب خط الطول رقماً، مثل ٢١٫٤٢",
      "اختر المنطقة الزمنية",
    ]) {
      expect(screen.getByText(text)).toBeTruthy();
    }
    expect(getSettings().location).toBeNull();
    expect(back).not.toHaveBeenCalled();

    // mended fields lose their complaint at once; a zone follows from the coordinates
    fill("خط العرض", "-33,9");
    fill("خط الطول", "18.42");
    expect(screen.queryByText("خط العرض لا يتجاوز ٩٠ شمالاً أو جنوباً")).toBeNull();
    expect(screen.queryByText("اختر المنطقة الزمنية")).toBeNull();
    expect(screen.getByText("أدخل اسماً للموقع")).toBeTruthy();
    expect(listValue(zoneButton())).toBe("Africa/Johannesburg");
  });
});
