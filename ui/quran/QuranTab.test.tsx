// @vitest-environment happy-dom
import { cleanup, fireEvent, screen } from "@testing-library/preact";
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import { QuranTab } from "./QuranTab";
import { preloadQuranData } from "./testing/data_files";
import { createTestServices, renderWithServices } from "../app/testing/test_services";

const services = createTestServices();

beforeAll(preloadQuranData);

afterEach(cleanup);

describe("QuranTab", () => {
  it("builds nothing before it is first shown, then keeps its reader while hidden", () => {
    const { container, rerender } = renderWithServices(<QuranTab active={false} />, services);
    expect(container.innerHTML).toBe("");
    rerender(<QuranTab active />);
    fireEvent.input(screen.getByRole("searchbox"), { target: { value: "كهف" } });
    fireEvent.click(document.querySelectorAll(".quran-row")[0]);
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("سورة الفاتحة");
    rerender(<QuranTab active={false} />);
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("سورة الفاتحة");
    fireEvent.click(screen.getByRole("button", { name: "رجوع" }));
    // the library is built anew: empty search, the surah list
    expect((screen.getByRole("searchbox") as HTMLInputElement).value).toBe("");
    expect(document.querySelectorAll(".quran-row")).toHaveLength(114);
  });
});
