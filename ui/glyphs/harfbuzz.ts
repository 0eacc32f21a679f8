// The shaper's WebAssembly module, fetched and compiled the first time a text needs it, never
// at start-up: nothing imports the package itself but this function.
import type * as HarfBuzz from "harfbuzzjs";

let loading: Promise<typeof HarfBuzz> | undefined;

export function loadHarfBuzz(): Promise<typeof HarfBuzz> {
  loading ??= import("harfbuzzjs").catch((error: unknown) => {
    loading = undefined; // a later text may try again
    throw error;
  });
  return loading;
}
