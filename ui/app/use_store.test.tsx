// @vitest-environment happy-dom
import { act, cleanup, render } from "@testing-library/preact";
import { afterEach, expect, it } from "vitest";
import { createStore } from "./store";
import { updateSettings } from "./settings";
import { useSettings } from "./use_settings";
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

it("follows the settings record", () => {
  function Digits() {
    return <span>{useSettings().numerals}</span>;
  }
  const view = render(<Digits />);
  expect(view.container.textContent).toBe("arab");
  act(() => updateSettings({ numerals: "latn" }));
  expect(view.container.textContent).toBe("latn");
});
