import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";

// What the run drives the real program through: the cases, or with E2E_BENCH=1 the benchmarks
// (bench/*.desktop.ts), or with E2E_GALLERY=1 the screenshot gallery (e2e/screenshots).
const [folder, files] = process.env.E2E_BENCH
  ? ["../../bench", "*.desktop.ts"]
  : process.env.E2E_GALLERY
    ? ["../screenshots", "desktop.gallery.ts"]
    : [".", "**/*.test.ts"];

// One program instance per session bus: the cases run one after another.
export default defineConfig({
  // vite's cache beside the other packages rather than inside e2e/
  cacheDir: fileURLToPath(new URL("../../ui/node_modules/.vite-e2e-desktop", import.meta.url)),
  test: {
    root: fileURLToPath(new URL(folder, import.meta.url)),
    include: [files],
    environment: "node",
    fileParallelism: false,
    maxWorkers: 1,
    testTimeout: 60_000,
    hookTimeout: 30_000,
  },
});
