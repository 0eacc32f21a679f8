// The mosque photographs behind the home screen: their records, the join with the images the
// build packages, the rule that picks one for a prayer and a day, and the caption under the card.
import type { CreditedWork } from "../app/models/sound_catalogue";
import { FIVE_PRAYERS, type PrayerName } from "../prayer/events";
import { PART_SEPARATOR } from "../prayer/format";
import { epochDay, type CivilDate } from "../prayer/time";

export interface Photograph extends CreditedWork {
  themes: readonly PrayerName[];
  file: string;
  originalName: string;
}

/** A photograph whose image ships with this build. */
export interface ShownPhotograph extends Photograph {
  /** The image's address inside the interface. */
  asset: string;
}

// Set at build time (VITE_PHOTOGRAPHER_NAME), like the dedication's name.
const photographer = String(import.meta.env.VITE_PHOTOGRAPHER_NAME ?? "").trim() || "مطوّر البرنامج";

/** The credit line of the program's own photographs; a record carrying it counts as one. */
export const OWN_PHOTO_CREDIT = `تصوير ${photographer}`;

const OWN_LICENSE = "جميع الحقوق محفوظة للمصوّر — مستخدمة بإذنه";

function ownPhoto(id: string, title: string, place: string, theme: PrayerName): Photograph {
  return {
    id,
    title,
    place,
    author: photographer,
    license: OWN_LICENSE,
    licenseUrl: "",
    sourceUrl: "",
    source: OWN_PHOTO_CREDIT,
    modifications: "تصغير إلى 2000 بكسل",
    themes: [theme],
    file: `own/${id}.jpg`,
    originalName: `${title} - ${place}.jpg`,
  };
}

export const PHOTOGRAPHS: readonly Photograph[] = [
  ownPhoto("own-01", "المسجد الحرام ليلاً", "مكة المكرمة", "isha"),
  ownPhoto("own-02", "المسجد الحرام وساعة مكة", "مكة المكرمة", "fajr"),
  ownPhoto("own-03", "ساعة مكة ليلاً", "مكة المكرمة", "isha"),
  ownPhoto("own-04", "ساعة مكة والمسجد الحرام نهاراً", "مكة المكرمة", "dhuhr"),
  ownPhoto("own-05", "مئذنة المسجد النبوي", "المدينة المنورة", "maghrib"),
  ownPhoto("own-06", "مسجد المبرة", "الزقازيق، الشرقية", "asr"),
];

export const isOwnPhoto = (photo: Photograph): boolean => photo.source === OWN_PHOTO_CREDIT;

/**
 * The records whose image the build packages, in catalogue order, each with its image's
 * address; `images` maps an id to that address.
 */
export function joinPhotographs(
  records: readonly Photograph[],
  images: Readonly<Record<string, string>>,
): ShownPhotograph[] {
  return records.flatMap((record) =>
    Object.hasOwn(images, record.id) ? [{ ...record, asset: images[record.id] }] : [],
  );
}

/**
 * The photograph for a prayer theme on a day: own photographs first, then those made for the
 * theme, else those made for no theme, else any; the day number turns the choice so a theme
 * with two photographs alternates day by day.
 */
export function pickBackgroundPhoto<T extends Photograph>(
  photos: readonly T[],
  theme: PrayerName,
  date: CivilDate,
): T | null {
  const own = photos.filter(isOwnPhoto);
  const pool = own.length > 0 ? own : photos;
  if (pool.length === 0) return null;
  const forTheme = pool.filter((photo) => photo.themes.includes(theme));
  const untagged = pool.filter((photo) => photo.themes.length === 0);
  const candidates = forTheme.length > 0 ? forTheme : untagged.length > 0 ? untagged : pool;
  const d = epochDay(date.year, date.month, date.day);
  const k = FIVE_PRAYERS.indexOf(theme);
  const index = (((5 * d + k) % candidates.length) + candidates.length) % candidates.length;
  return candidates[index];
}

/** Title, place and photographer; a photograph not of our own also names its licence. */
export function photoCaption(photo: Photograph): string {
  let caption = photo.title;
  if (photo.place) caption += " — " + photo.place;
  caption += PART_SEPARATOR + "تصوير: " + photo.author;
  if (!isOwnPhoto(photo)) caption += PART_SEPARATOR + photo.license;
  return caption;
}

/** What the home screen draws for a theme and a day: the image and its caption, or nothing. */
export function backgroundPhotoPicker(photos: readonly ShownPhotograph[]) {
  return (theme: PrayerName, date: CivilDate): { asset: string; caption: string } | null => {
    const photo = pickBackgroundPhoto(photos, theme, date);
    return photo && { asset: photo.asset, caption: photoCaption(photo) };
  };
}
