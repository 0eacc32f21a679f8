// @vitest-environment happy-dom
import { cleanup, fireEvent, screen } from "@testing-library/preact";
import { afterEach, expect, it } from "vitest";
import { createTestServices, renderWithServices } from "../app/testing/test_services";
import { listLabels, listValue } from "../app/testing/list_box";
import { TimetablePage } from "./TimetablePage";

afterEach(cleanup);

it("chooses the calendar file's times from the interface's own list, not a native one", () => {
  const { container } = renderWithServices(<TimetablePage back={() => {}} />, createTestServices());
  expect(container.querySelector("select")).toBeNull();
  const times = screen.getByRole("combobox", { name: "أوقات التقويم" });
  expect(listLabels(times)).toEqual(["بتوقيت المدينة", "بالتوقيت العالمي"]);
  fireEvent.keyDown(times, { key: "ArrowDown" });
  const list = screen.getByRole("listbox", { name: "أوقات التقويم" });
  fireEvent.keyDown(list, { key: "ArrowDown" });
  fireEvent.keyDown(list, { key: "Enter" });
  expect(listValue(times)).toBe("utc");
});
