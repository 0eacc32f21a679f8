import { describe, expect, it } from "vitest";
import type { SoundChoice } from "./settings";
import {
  SOUND_CATALOGUE,
  catalogueChoice,
  hasShortVariant,
  resolveSoundRef,
} from "./sound_catalogue";

describe("SOUND_CATALOGUE", () => {
  it("lists the eight recordings in order with consistent files", () => {
    expect(SOUND_CATALOGUE.items.map((i) => i.id)).toEqual([
      "velmora",
      "nabawi",
      "quintaro",
      "fs-dorvane",
      "fs-maghrib-halvec",
      "haram-maghrib-2012",
      "malmo-fajr-2012",
      "sandwar",
    ]);
    for (const item of SOUND_CATALOGUE.items) {
      expect(item.file).toBe(`${item.id}.mp3`);
      // exactly one of a short version or the reason it is missing
      expect(item.short === undefined).toBe(item.shortSkipped !== undefined);
      if (item.short) expect(item.short.file).toBe(`${item.id}-short.mp3`);
    }
    expect(SOUND_CATALOGUE.items.filter((i) => i.hasFajrPhrase).map((i) => i.id)).toEqual([
      "malmo-fajr-2012",
    ]);
    expect(
      SOUND_CATALOGUE.items.filter((i) => i.quality === "needs_review").map((i) => i.id),
    ).toEqual(["velmora"]);
  });
});

describe("catalogueChoice and hasShortVariant", () => {
  it("makes the bundled choice with the entry's title, or null for an unknown id", () => {
    expect(catalogueChoice("sandwar")).toEqual({
      kind: "bundled",
      id: "sandwar",
      name: "أذان - سندوار",
    });
    expect(catalogueChoice("nope")).toBeNull();
  });

  it.each([
    ["nabawi", true],
    ["quintaro", false],
    ["haram-maghrib-2012", false],
    ["nope", false],
  ])("%s has a short version: %s", (id, expected) => {
    expect(hasShortVariant(id)).toBe(expected);
  });
});

describe("resolveSoundRef", () => {
  const bundled = (id: string) => catalogueChoice(id)!;
  const file: SoundChoice = { kind: "file", uri: "/home/u/my adhan.mp3", name: "my adhan.mp3" };
  const system: SoundChoice = { kind: "system" };

  it.each<[string, SoundChoice, "full" | "short" | undefined, string | null]>([
    ["catalogue sound, full", bundled("malmo-fajr-2012"), "full", "bundled:malmo-fajr-2012"],
    [
      "catalogue sound, default variant",
      bundled("malmo-fajr-2012"),
      undefined,
      "bundled:malmo-fajr-2012",
    ],
    [
      "catalogue sound, short",
      bundled("malmo-fajr-2012"),
      "short",
      "bundled:malmo-fajr-2012-short",
    ],
    ["no short version, short", bundled("quintaro"), "short", "bundled:nabawi-short"],
    ["no short version, full", bundled("quintaro"), "full", "bundled:quintaro"],
    ["file, full", file, "full", "/home/u/my adhan.mp3"],
    ["file, short", file, "short", "bundled:nabawi-short"],
    ["system, full", system, "full", null],
    ["system, short", system, "short", "bundled:nabawi-short"],
  ])("%s", (_, choice, variant, expected) => {
    expect(resolveSoundRef(choice, variant)).toBe(expected);
  });
});
