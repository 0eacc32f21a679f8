// The adhan recordings shipped beside the executable, and the rule that turns the user's
// sound choice into the reference the native player resolves.
import catalogueFile from "../../../resources/adhan/catalogue.json";
import type { SoundChoice } from "./settings_types";

export interface ShortVersion {
  file: string;
  duration: number;
  modifications: string;
}

/** A work the program ships or shows by someone else's leave, with what its credit needs. */
export interface CreditedWork {
  id: string;
  title: string;
  place: string;
  author: string;
  license: string;
  licenseUrl: string;
  sourceUrl: string;
  source: string;
  modifications: string;
}

export interface SoundEntry extends CreditedWork {
  duration: number;
  hasFajrPhrase: boolean;
  quality: "ok" | "needs_review";
  file: string;
  notes?: string;
  short?: ShortVersion;
  shortSkipped?: string;
}

export interface SoundCatalogue {
  default: string;
  defaultFajr: string;
  items: readonly SoundEntry[];
}

export type SoundVariant = "full" | "short";

/**
 * The shipped recordings, from resources/adhan/catalogue.json, which also tells the build which
 * files to install. Its `unavailable` list only reserves the ids of recordings that do not ship:
 * a stored choice of one plays the default recording (see `shippedSoundId`).
 */
export const SOUND_CATALOGUE: SoundCatalogue = catalogueFile as SoundCatalogue;

function findEntry(id: string): SoundEntry | undefined {
  return SOUND_CATALOGUE.items.find((item) => item.id === id);
}

export function catalogueChoice(id: string): SoundChoice | null {
  const found = findEntry(id);
  return found ? { kind: "bundled", id: found.id, name: found.title } : null;
}

export function hasShortVariant(id: string): boolean {
  return findEntry(id)?.short !== undefined;
}

/**
 * The shipped recording a catalogue id plays: itself, or the default for an id whose recording
 * does not ship (or never existed), so no stored choice falls silent.
 */
export function shippedSoundId(id: string): string {
  return findEntry(id) ? id : SOUND_CATALOGUE.default;
}

function shortVariantId(choice: SoundChoice): string | undefined {
  if (choice.kind === "bundled" && hasShortVariant(choice.id)) return choice.id;
  if (hasShortVariant(SOUND_CATALOGUE.default)) return SOUND_CATALOGUE.default;
  return SOUND_CATALOGUE.items.find((item) => item.short)?.id;
}

/** A short adhan is always a catalogue recording: files and the system sound have none. */
export function resolveSoundRef(
  choice: SoundChoice,
  variant: SoundVariant = "full",
): string | null {
  if (variant === "short") {
    const id = shortVariantId(choice);
    if (id !== undefined) return `bundled:${id}-short`;
  }
  switch (choice.kind) {
    case "bundled":
      return `bundled:${shippedSoundId(choice.id)}`;
    case "file":
      return choice.uri;
    case "system":
      return null;
  }
}
