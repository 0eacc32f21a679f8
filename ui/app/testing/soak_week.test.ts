import { readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import { soakWeekText } from "./soak_week";

describe("the soak week replayed by the scheduler's week-long case", () => {
  it("is what the alarm builder makes today (regenerate with tools/gen_soak_week.ts)", () => {
    const committed = readFileSync(
      new URL("../../../core/tests/data/soak_week.json", import.meta.url),
      "utf8",
    );
    expect(committed).toBe(soakWeekText());
  });
});
