import { readdirSync, readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import type { SoundChoice } from "./settings";
import {
  SOUND_CATALOGUE,
  catalogueChoice,
  hasShortVariant,
  resolveSoundRef,
} from "./sound_catalogue";

const ADHAN_DIR = new URL("../../../resources/adhan/", import.meta.url);
const catalogueFile = JSON.parse(readFileSync(new URL("catalogue.json", ADHAN_DIR), "utf8")) as {
  unavailable: string[];
};

describe("SOUND_CATALOGUE", () => {
  it("offers exactly the recordings that ship, and keeps every id stored settings may hold", () => {
    const shipped = readdirSync(ADHAN_DIR).filter((name) => name.endsWith(".mp3"));
    const named = SOUND_CATALOGUE.items.flatMap((i) =>
      i.short ? [i.file, i.short.file] : [i.file],
    );
    expect(named.sort()).toEqual(shipped.sort());

    expect([...SOUND_CATALOGUE.items.map((i) => i.id), ...catalogueFile.unavailable]).toEqual([
      "velmora",
      "nabawi",
      "quintaro",
      "fs-dorvane",
      "fs-maghrib-halvec",
      "haram-maghrib-2012",
      "malmo-fajr-2012",
      "sandwar",
    ]);
    expect(SOUND_CATALOGUE.default).toBe("nabawi");
    expect(SOUND_CATALOGUE.defaultFajr).toBe("malmo-fajr-2012");
  });

  it("gives each shipped recording its files, its measured lengths and a full credit", () => {
    for (const item of SOUND_CATALOGUE.items) {
      expect(item.file).toBe(`${item.id}.mp3`);
      expect(item.short?.file).toBe(`${item.id}-short.mp3`);
      expect(item.short!.duration).toBeGreaterThan(20);
      expect(item.duration).toBeGreaterThan(item.short!.duration * 3);
      expect(["ok", "needs_review"]).toContain(item.quality);
      for (const credit of [item.author, item.licenseUrl, item.sourceUrl, item.modifications])
        expect(credit).not.toBe("");
    }
  });

  it("claims the Fajr phrase for no recording and so has no Fajr default", () => {
    // Nobody has established that a shipped recording contains it.
    expect(SOUND_CATALOGUE.items.filter((i) => i.hasFajrPhrase)).toEqual([]);
    expect(catalogueChoice(SOUND_CATALOGUE.defaultFajr)).toBeNull();
  });
});

describe("catalogueChoice and hasShortVariant", () => {
  it("makes the bundled choice with the entry's title, or null for an id that does not ship", () => {
    expect(catalogueChoice("velmora")).toEqual({
      kind: "bundled",
      id: "velmora",
      name: "أذان يختمه دعاء ما بعد الأذان",
    });
    expect(catalogueChoice("sandwar")).toBeNull();
    expect(catalogueChoice("nope")).toBeNull();
  });

  it.each([
    ["nabawi", true],
    ["velmora", true],
    ["malmo-fajr-2012", false],
    ["nope", false],
  ])("%s has a short version: %s", (id, expected) => {
    expect(hasShortVariant(id)).toBe(expected);
  });
});

describe("resolveSoundRef", () => {
  const bundled = (id: string): SoundChoice => ({ kind: "bundled", id, name: id });
  const file: SoundChoice = { kind: "file", uri: "/home/u/my adhan.mp3", name: "my adhan.mp3" };
  const system: SoundChoice = { kind: "system" };

  it.each<[string, SoundChoice, "full" | "short" | undefined, string | null]>([
    ["catalogue sound, full", bundled("velmora"), "full", "bundled:velmora"],
    ["catalogue sound, default variant", bundled("velmora"), undefined, "bundled:velmora"],
    ["catalogue sound, short", bundled("velmora"), "short", "bundled:velmora-short"],
    ["stored id that does not ship, full", bundled("malmo-fajr-2012"), "full", "bundled:nabawi"],
    ["stored id that does not ship, short", bundled("quintaro"), "short", "bundled:nabawi-short"],
    ["unknown id, full", bundled("nope"), "full", "bundled:nabawi"],
    ["file, full", file, "full", "/home/u/my adhan.mp3"],
    ["file, short", file, "short", "bundled:nabawi-short"],
    ["system, full", system, "full", null],
    ["system, short", system, "short", "bundled:nabawi-short"],
  ])("%s", (_, choice, variant, expected) => {
    expect(resolveSoundRef(choice, variant)).toBe(expected);
  });
});
