// @vitest-environment happy-dom
import { cleanup, fireEvent, render, screen } from "@testing-library/preact";
import { useState } from "preact/hooks";
import { afterEach, describe, expect, it, vi } from "vitest";
import { ListBox } from "./ListBox";

afterEach(cleanup);

const OPTIONS = [
  { value: "adhan", label: "أذان كامل" },
  { value: "short", label: "أذان مختصر" },
  { value: "notification", label: "إشعار فقط" },
  { value: "off", label: "بدون" },
];

function show(value = "short") {
  const changed = vi.fn();
  function Stateful() {
    const [current, setCurrent] = useState(value);
    return (
      <>
        <ListBox
          label="نوع التنبيه"
          value={current}
          options={OPTIONS}
          onChange={(next) => {
            changed(next);
            setCurrent(next);
          }}
        />
        <p>خارج القائمة</p>
      </>
    );
  }
  render(<Stateful />);
  const button = screen.getByRole("combobox", { name: "نوع التنبيه" });
  const list = () => screen.queryByRole("listbox", { name: "نوع التنبيه" });
  const activeLabel = () =>
    document.getElementById(list()!.getAttribute("aria-activedescendant")!)!.textContent;
  return { changed, button, list, activeLabel };
}

describe("ListBox", () => {
  it("shows the chosen entry and opens on the chosen one, closed until asked", () => {
    const { button, list, activeLabel } = show();
    expect(button.textContent).toBe("أذان مختصر");
    expect(button.getAttribute("aria-expanded")).toBe("false");
    expect(list()).toBeNull();
    fireEvent.click(button);
    expect(button.getAttribute("aria-expanded")).toBe("true");
    expect(document.activeElement).toBe(list());
    expect(activeLabel()).toBe("أذان مختصر");
    expect(screen.getByRole("option", { name: "أذان مختصر" }).getAttribute("aria-selected")).toBe(
      "true",
    );
  });

  it("walks with the arrows, Home and End, within the ends, and Enter chooses", () => {
    const { changed, button, list, activeLabel } = show();
    fireEvent.keyDown(button, { key: "ArrowDown" });
    const keys = (...names: string[]) =>
      names.map((key) => {
        fireEvent.keyDown(list()!, { key });
        return activeLabel();
      });
    expect(keys("ArrowDown", "ArrowDown", "ArrowDown", "Home", "ArrowUp", "End")).toEqual([
      "إشعار فقط",
      "بدون",
      "بدون",
      "أذان كامل",
      "أذان كامل",
      "بدون",
    ]);
    fireEvent.keyDown(list()!, { key: "ArrowUp" });
    fireEvent.keyDown(list()!, { key: "Enter" });
    expect(changed).toHaveBeenCalledWith("notification");
    expect(list()).toBeNull();
    expect(document.activeElement).toBe(button);
    expect(button.textContent).toBe("إشعار فقط");
  });

  it("closes without a change on Escape and on a press elsewhere", () => {
    const { changed, button, list } = show();
    fireEvent.keyDown(button, { key: "Enter" });
    fireEvent.keyDown(list()!, { key: "ArrowDown" });
    fireEvent.keyDown(list()!, { key: "Escape" });
    expect(list()).toBeNull();
    expect(document.activeElement).toBe(button);
    fireEvent.click(button);
    fireEvent.pointerDown(screen.getByText("خارج القائمة"));
    expect(list()).toBeNull();
    expect(changed).not.toHaveBeenCalled();
    expect(button.textContent).toBe("أذان مختصر");
  });

  it("chooses an entry by a click, and choosing the same entry again changes nothing", () => {
    const { changed, button } = show();
    fireEvent.click(button);
    fireEvent.click(screen.getByRole("option", { name: "بدون" }));
    fireEvent.click(button);
    fireEvent.click(screen.getByRole("option", { name: "بدون" }));
    expect(changed.mock.calls).toEqual([["off"]]);
  });

  it("moves to the entry the typed letters begin, the same letter again to the next one", () => {
    vi.useFakeTimers();
    try {
      const { changed, button, list, activeLabel } = show("adhan");
      fireEvent.keyDown(button, { key: "ArrowDown" });
      // letters typed together, and the entry active after them
      const steps = [
        ["أ", "أذان مختصر"],
        ["أ", "أذان كامل"],
        ["إ", "إشعار فقط"],
        ["بد", "بدون"],
        ["أذ", "أذان كامل"],
        // no entry begins «أب»: the list stays where «أ» took it
        ["أب", "أذان مختصر"],
      ];
      const seen = steps.map(([letters]) => {
        vi.advanceTimersByTime(1000);
        for (const key of letters) fireEvent.keyDown(list()!, { key });
        return [letters, activeLabel()];
      });
      expect(seen).toEqual(steps);
      expect(changed).not.toHaveBeenCalled();
    } finally {
      vi.useRealTimers();
    }
  });
});
