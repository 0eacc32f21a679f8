// Whatever text storage hands back, the merge gives a record the program can use and write
// back unchanged. Records are drawn near the real shape (each field kept, dropped or replaced by
// any JSON value, at every depth) as well as wholly at random.
import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { DEFAULT_SETTINGS, mergeSettings } from "./settings";

/** Values shaped like `model`: at each level any JSON, or the model's own keys drawn likewise. */
function near(model: unknown, depth = 0): fc.Arbitrary<unknown> {
  const anything = fc.jsonValue({ maxDepth: 2 });
  if (model === null || typeof model !== "object" || depth > 4)
    return fc.oneof(fc.constant(model), anything, fc.double(), fc.integer({ min: -100, max: 100 }));
  const fields = Object.fromEntries(
    Object.entries(model).map(([key, value]) => [key, near(value, depth + 1)]),
  );
  const shaped = fc
    .tuple(
      fc.record(fields, { requiredKeys: [] }),
      fc.dictionary(fc.string({ maxLength: 6 }), anything, { maxKeys: 2 }),
    )
    .map(([known, extra]) => ({ ...extra, ...known }));
  return fc.oneof({ weight: 4, arbitrary: shaped }, { weight: 1, arbitrary: anything });
}

const storedText = fc.oneof(
  near(DEFAULT_SETTINGS).map((v) => JSON.stringify(v) ?? "null"),
  fc.json(),
);

describe("mergeSettings over any stored JSON", () => {
  it("never throws and gives a record that survives being saved and merged again", () => {
    fc.assert(
      fc.property(storedText, (text) => {
        const parsed: unknown = JSON.parse(text);
        const stored =
          typeof parsed === "object" && parsed !== null && !Array.isArray(parsed)
            ? (parsed as Record<string, unknown>)
            : {};
        const merged = mergeSettings(stored);
        const saved = JSON.parse(JSON.stringify(merged));
        // what is written back reads the same, and holds nothing a second merge would mend
        expect(saved).toEqual(merged);
        expect(mergeSettings(saved)).toEqual(merged);
        for (const key of Object.keys(DEFAULT_SETTINGS))
          expect(typeof merged[key as keyof typeof merged]).toBe(
            typeof DEFAULT_SETTINGS[key as keyof typeof DEFAULT_SETTINGS],
          );
      }),
      { numRuns: 500 },
    );
  }, 60_000);
});
