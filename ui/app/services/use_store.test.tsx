// @vitest-environment happy-dom
import { act, cleanup, render } from "@testing-library/preact";
import { afterEach, expect, it } from "vitest";
import { useSettings } from "./app_services";
import { createStore } from "../models/store";
import { createTestServices, renderWithServices } from "../testing/test_services";
import { useStore } from "./use_store";

afterEach(cleanup);

it("redraws on store changes and stops listening when unmounted", () => {
  const store = createStore({ count: 0 });
  let listening = 0;
  const watched = {
    get: store.get,
    subscribe(listener: (s: { count: number }) => void) {
      listening++;
      const off = store.subscribe(listener);
      return () => {
        listening--;
        off();
      };
    },
  };
  function Counter() {
    return <span>{useStore(watched).count}</span>;
  }
  const view = render(<Counter />);
  act(() => store.set({ count: 2 }));
  expect(view.container.textContent).toBe("2");
  expect(listening).toBe(1);
  view.unmount();
  expect(listening).toBe(0);
});

it("follows the settings record of the provided services", () => {
  function Digits() {
    return <span>{useSettings().numerals}</span>;
  }
  const services = createTestServices();
  const view = renderWithServices(<Digits />, services);
  expect(view.container.textContent).toBe("arab");
  act(() => services.settings.set({ numerals: "latn" }));
  expect(view.container.textContent).toBe("latn");
});
