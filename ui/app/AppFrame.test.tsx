// @vitest-environment happy-dom
import { cleanup, fireEvent, render, screen } from "@testing-library/preact";
import { afterEach, describe, expect, it } from "vitest";
import { AppFrame } from "./AppFrame";
import { DEFAULT_SETTINGS, updateSettings } from "./settings";

afterEach(cleanup);

const visiblePage = () => document.querySelector("#panel-times > .stack-page:not([hidden])");

describe("AppFrame", () => {
  it("draws the three tabs, icon over label, and only hides the others when switching", () => {
    updateSettings(structuredClone(DEFAULT_SETTINGS));
    render(<AppFrame />);
    const tabs = screen.getAllByRole("tab");
    expect(tabs.map((t) => t.textContent)).toEqual(["المواقيت", "المصحف", "الأذكار"]);
    expect(tabs.map((t) => t.getAttribute("aria-selected"))).toEqual(["true", "false", "false"]);
    expect(tabs.every((t) => t.firstElementChild?.tagName.toLowerCase() === "svg")).toBe(true);

    fireEvent.click(screen.getByRole("button", { name: "الإعدادات" }));
    fireEvent.click(tabs[1]);
    expect(tabs[1].getAttribute("aria-selected")).toBe("true");
    expect((document.getElementById("panel-times") as HTMLElement).hidden).toBe(true);
    fireEvent.click(tabs[0]);
    // the settings page is still open on the prayer tab
    expect(visiblePage()?.querySelector("h1")?.textContent).toBe("الإعدادات");
  });

  it("pushes pages on the prayer stack and pops them one at a time back to home", () => {
    render(<AppFrame />);
    fireEvent.click(screen.getByRole("button", { name: "الإعدادات" }));
    fireEvent.click(screen.getByRole("button", { name: /لم تُختر بعد/ }));
    expect(visiblePage()?.querySelector("h1")?.textContent).toBe("اختيار المدينة");
    fireEvent.click(visiblePage()!.querySelector('[aria-label="رجوع"]')!);
    expect(visiblePage()?.querySelector("h1")?.textContent).toBe("الإعدادات");
    fireEvent.click(visiblePage()!.querySelector('[aria-label="رجوع"]')!);
    expect(visiblePage()?.querySelector(".home")).not.toBeNull();
    expect(document.querySelectorAll("#panel-times > .stack-page")).toHaveLength(1);
  });
});
