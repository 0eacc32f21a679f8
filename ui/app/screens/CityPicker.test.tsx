// @vitest-environment happy-dom
import { act, cleanup, fireEvent, screen } from "@testing-library/preact";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { CITIES } from "../models/cities";
import { CityPicker } from "./CityPicker";
import { SETTINGS_KEY } from "../models/settings";
import { createTestServices, renderWithServices } from "../testing/test_services";

const services = createTestServices();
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
    renderWithServices(<CityPicker back={back} />, services);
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
