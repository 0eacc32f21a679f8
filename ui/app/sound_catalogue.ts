// The adhan recordings shipped beside the executable, and the rule that turns the user's
// sound choice into the reference the native player resolves.
import type { SoundChoice } from "./settings";

export interface ShortVersion {
  file: string;
  duration: number;
  modifications: string;
}

export interface SoundEntry {
  id: string;
  title: string;
  place: string;
  author: string;
  license: string;
  licenseUrl: string;
  sourceUrl: string;
  source: string;
  modifications: string;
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

const LICENSE_URLS: Record<string, string> = {
  "CC BY 3.0": "https://creativecommons.org/licenses/by/3.0/",
  "CC BY 4.0": "https://creativecommons.org/licenses/by/4.0/",
  "CC BY-SA 4.0": "https://creativecommons.org/licenses/by-sa/4.0/",
  CC0: "https://creativecommons.org/publicdomain/zero/1.0/",
};

const SHORT_NOTE = "التكبيرات الافتتاحية فقط، مع تلاشٍ خفيف في النهاية";
const NO_ASHHADU = "لم يُعثر على «أشهد» في التفريغ، فلا يمكن تحديد نهاية التكبيرات بثقة";
const TAKBIR_END_DISAGREES = "التفريغ وتحليل الجمل لا يتفقان على نهاية التكبيرات";

interface EntrySeed {
  id: string;
  title: string;
  place?: string;
  license: string;
  duration: number;
  shortDuration?: number;
  shortSkipped?: string;
  hasFajrPhrase?: boolean;
  quality?: SoundEntry["quality"];
  notes?: string;
}

// Only what is known about each recording is filled in; unknown credits stay empty rather
// than guessed, so the credits page shows nothing it cannot stand behind.
function entry(seed: EntrySeed): SoundEntry {
  const made: SoundEntry = {
    id: seed.id,
    title: seed.title,
    place: seed.place ?? "",
    author: "",
    license: seed.license,
    licenseUrl: LICENSE_URLS[seed.license] ?? "",
    sourceUrl: "",
    source: "",
    modifications: "",
    duration: seed.duration,
    hasFajrPhrase: seed.hasFajrPhrase ?? false,
    quality: seed.quality ?? "ok",
    file: `${seed.id}.mp3`,
  };
  if (seed.notes !== undefined) made.notes = seed.notes;
  if (seed.shortDuration !== undefined) {
    made.short = {
      file: `${seed.id}-short.mp3`,
      duration: seed.shortDuration,
      modifications: SHORT_NOTE,
    };
  } else if (seed.shortSkipped !== undefined) {
    made.shortSkipped = seed.shortSkipped;
  }
  return made;
}

export const SOUND_CATALOGUE: SoundCatalogue = {
  default: "nabawi",
  defaultFajr: "malmo-fajr-2012",
  items: [
    entry({
      id: "velmora",
      title: "أذان - Velmora",
      license: "CC BY-SA 4.0",
      duration: 155.4,
      shortDuration: 27.4,
      quality: "needs_review",
    }),
    entry({
      id: "nabawi",
      title: "أذان المسجد النبوي",
      place: "المدينة المنورة",
      license: "CC BY 3.0",
      duration: 181.8,
      shortDuration: 31.2,
    }),
    entry({
      id: "quintaro",
      title: "أذان - Quintaro32",
      license: "CC BY-SA 4.0",
      duration: 64.9,
      shortSkipped: NO_ASHHADU,
    }),
    entry({
      id: "fs-dorvane",
      title: "أذان - dorvane",
      license: "CC0",
      duration: 207.5,
      shortDuration: 24.9,
    }),
    entry({
      id: "fs-maghrib-halvec",
      title: "أذان المغرب - halvecton",
      license: "CC BY 4.0",
      duration: 61.5,
      shortSkipped: NO_ASHHADU,
    }),
    entry({
      id: "haram-maghrib-2012",
      title: "أذان المغرب - المسجد الحرام",
      place: "مكة المكرمة",
      license: "CC BY 3.0",
      duration: 155.6,
      shortSkipped: TAKBIR_END_DISAGREES,
      notes: "تسجيل من بين المصلين في الحرم، فيه ضجيج خلفي خفيف",
    }),
    entry({
      id: "malmo-fajr-2012",
      title: "أذان الفجر - مسجد مالمو",
      place: "مالمو، السويد",
      license: "CC BY 3.0",
      duration: 246.5,
      shortDuration: 25.4,
      hasFajrPhrase: true,
    }),
    entry({
      id: "sandwar",
      title: "أذان - سندوار",
      license: "CC BY-SA 4.0",
      duration: 85,
      shortDuration: 10.9,
    }),
  ],
};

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
      return `bundled:${choice.id}`;
    case "file":
      return choice.uri;
    case "system":
      return null;
  }
}
