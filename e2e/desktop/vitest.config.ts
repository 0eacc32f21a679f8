import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";

// One program instance per session bus: the cases run one after another.
export default defineConfig({
  // vite's cache beside the other packages rather than inside e2e/
  cacheDir: fileURLToPath(new URL("../../ui/node_modules/.vite-e2e-desktop", import.meta.url)),
  test: {
    // E2E_BENCH=1: the benchmarks that drive the real program (bench/*.desktop.ts) instead
    root: fileURLToPath(new URL(process.env.E2E_BENCH ? "../../bench" : ".", import.meta.url)),
    include: [process.env.E2E_BENCH ? "*.desktop.ts" : "**/*.test.ts"],
    environment: "node",
    fileParallelism: false,
    maxWorkers: 1,
    testTimeout: 60_000,
    hookTimeout: 30_000,
  },
});
