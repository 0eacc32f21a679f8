// Test helper: local storage whose `method` throws, as a full or locked-down store does.
// Undo with vi.unstubAllGlobals().
import { vi } from "vitest";

export function breakStorage(method: "getItem" | "setItem"): void {
  const real = localStorage;
  vi.stubGlobal("localStorage", {
    getItem: (k: string) => real.getItem(k),
    setItem: (k: string, v: string) => real.setItem(k, v),
    [method]: () => {
      throw new DOMException("refused", "QuotaExceededError");
    },
  });
}
