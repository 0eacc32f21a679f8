import { defineConfig } from "vitest/config";
import preact from "@preact/preset-vite";
import { resolve } from "node:path";
import { quranFontTerms } from "./font_terms";
import { sfntFonts } from "./sfnt_fonts";

// The folder whose JPEGs become the home screen's photographs; tests point it at fixtures.
const photosDir = resolve(import.meta.dirname, process.env.NOORVIA_PHOTOS_DIR || "credits/images");

export default defineConfig({
  plugins: [preact(), sfntFonts(), quranFontTerms()],
  base: "/",
  resolve: { alias: { "@photos": photosDir } },
  build: {
    outDir: "dist",
    emptyOutDir: true,
    assetsInlineLimit: 0,
    target: "es2022",
  },
  test: {
    include: ["**/*.test.ts", "**/*.test.tsx"],
    exclude: ["node_modules/**", "dist/**"],
    environment: "node",
    setupFiles: ["./vitest.setup.ts"],
  },
});
