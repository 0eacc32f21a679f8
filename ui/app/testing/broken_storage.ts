// Test helpers: local storage that refuses, as a full or locked-down store does.
// Undo with vi.unstubAllGlobals().
import { vi } from "vitest";

const quotaExceeded = () => new DOMException("refused", "QuotaExceededError");

function stubStorage(setItem: (real: Storage, k: string, v: string) => void, getThrows = false) {
  const real = localStorage;
  vi.stubGlobal("localStorage", {
    getItem: (k: string) => {
      if (getThrows) throw quotaExceeded();
      return real.getItem(k);
    },
    setItem: (k: string, v: string) => setItem(real, k, v),
    removeItem: (k: string) => real.removeItem(k),
  });
}

/** Storage whose `method` always throws. */
export function breakStorage(method: "getItem" | "setItem"): void {
  stubStorage((real, k, v) => {
    if (method === "setItem") throw quotaExceeded();
    real.setItem(k, v);
  }, method === "getItem");
}

/** Storage that refuses any single value longer than `chars`, as a full quota does. */
export function limitStorage(chars: number): void {
  stubStorage((real, k, v) => {
    if (v.length > chars) throw quotaExceeded();
    real.setItem(k, v);
  });
}
