// @vitest-environment happy-dom
import { cleanup, render, screen, waitFor } from "@testing-library/preact";
import { afterEach, describe, expect, it, vi } from "vitest";
import { LazyPage } from "./LazyPage";
import { ScreenBoundary } from "./ScreenBoundary";

afterEach(cleanup);

const Page = ({ word }: { word: string }) => <p>{`page: ${word}`}</p>;

describe("LazyPage", () => {
  it("shows the page's head while its code loads, then the page with its props", async () => {
    let loaded!: (page: typeof Page) => void;
    const load = vi.fn(() => new Promise<typeof Page>((done) => (loaded = done)));
    render(<LazyPage title="جدول" back={() => {}} load={load} props={{ word: "سلام" }} />);
    expect(screen.getByRole("heading").textContent).toBe("جدول");
    loaded(Page);
    await waitFor(() => expect(screen.getByText("page: سلام")).toBeTruthy());
    expect(load).toHaveBeenCalledTimes(1);
  });

  it("fails like a page that cannot be drawn when its code cannot be fetched", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    render(
      <ScreenBoundary fallback={<p>notice</p>}>
        <LazyPage
          title="جدول"
          back={() => {}}
          load={() => Promise.reject(new TypeError("Failed to fetch dynamically imported module"))}
          props={{ word: "x" }}
        />
      </ScreenBoundary>,
    );
    await waitFor(() => expect(screen.getByText("notice")).toBeTruthy());
  });
});
