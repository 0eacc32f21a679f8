// Lints the TypeScript and JavaScript of ui/, e2e/, bench/ and tools/ with the recommended
// type-aware rules. Layout is prettier's alone, so no rule here is about it. The lint packages are
// installed with the interface's (ui/node_modules), so they are loaded from there.
import { createRequire } from "node:module";

const require = createRequire(new URL("./ui/package.json", import.meta.url));
const js = require("@eslint/js");
const tseslint = require("typescript-eslint");
const globals = require("globals");

const testFiles = ["**/*.test.ts", "**/*.test.tsx", "ui/app/testing/**", "ui/glyphs/testing.ts"];

export default tseslint.config(
  { ignores: ["**/node_modules/", "**/dist/", "build*/", "**/out/"] },
  js.configs.recommended,
  ...tseslint.configs.recommendedTypeChecked,
  {
    languageOptions: {
      globals: { ...globals.browser, ...globals.node },
      // each file is checked with the nearest tsconfig.json (ui/, e2e/, bench/, tools/)
      parserOptions: { projectService: true, tsconfigRootDir: import.meta.dirname },
    },
    rules: {
      // Stores, services and the bridge are object literals closing over their state and never
      // read `this`, so handing `store.set` or `player.stop` on is how the interface is written.
      "@typescript-eslint/unbound-method": "off",
      // An async function without an await stands for an asynchronous interface (a loader, a
      // fetch, a waitFor predicate); missing awaits are caught by no-floating-promises instead.
      "@typescript-eslint/require-await": "off",
      "@typescript-eslint/no-floating-promises": [
        "error",
        {
          // testing-library's act runs a synchronous callback at once; its thenable matters
          // only for async callbacks, which the tests await
          allowForKnownSafeCalls: [
            { from: "package", package: "@testing-library/preact", name: "act" },
            { from: "package", package: "preact", name: "act" },
          ],
        },
      ],
    },
  },
  {
    files: testFiles,
    rules: {
      // Asymmetric matchers (expect.stringMatching) are typed any, and tests parse stored JSON
      // to assert on it field by field: the assertion is the type check.
      "@typescript-eslint/no-unsafe-assignment": "off",
      "@typescript-eslint/no-unsafe-member-access": "off",
      "@typescript-eslint/no-unsafe-argument": "off",
      "@typescript-eslint/no-unsafe-return": "off",
      "@typescript-eslint/no-unsafe-call": "off",
      // the native host rejects with the core's message text, and the fakes answer as it does
      "@typescript-eslint/prefer-promise-reject-errors": "off",
    },
  },
  {
    files: ["**/*.mjs", "**/*.js"],
    ...tseslint.configs.disableTypeChecked,
  },
);
