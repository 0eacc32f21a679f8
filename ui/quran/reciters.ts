// The reciters and the server their verse recordings come from.

export interface Reciter {
  id: string;
  name: string;
  /** The reciter's folder on the recitation server; also what the core downloads from. */
  folder: string;
  style?: string;
}

// Set for the build from the same setting the core's content policy and downloader use.
export const RECITATION_SERVER_BASE: string =
  (import.meta.env.VITE_RECITATION_SERVER as string | undefined) || "https://everyayah.com";
export const RECITATION_SERVER_NAME = "EveryAyah.com";

export const RECITERS: readonly Reciter[] = [
  { id: "muaiqly", name: "ماهر المعيقلي", folder: "Maher_AlMuaiqly_64kbps" },
  { id: "husary", name: "محمود خليل الحصري", folder: "Husary_128kbps" },
  {
    id: "minshawi",
    name: "محمد صديق المنشاوي",
    folder: "Minshawy_Murattal_128kbps",
    style: "مرتّل",
  },
  {
    id: "abdulbasit",
    name: "عبد الباسط عبد الصمد",
    folder: "Abdul_Basit_Murattal_64kbps",
    style: "مرتّل",
  },
  { id: "shuraim", name: "سعود الشريم", folder: "Saood_ash-Shuraym_128kbps" },
  { id: "alafasy", name: "مشاري راشد العفاسي", folder: "Alafasy_128kbps" },
  { id: "shatri", name: "أبو بكر الشاطري", folder: "Abu_Bakr_Ash-Shaatree_128kbps" },
];

export const DEFAULT_RECITER = RECITERS[5];

/** An id that names no reciter (the stored default "" included) gives the default row. */
export function reciterById(id: string | null | undefined): Reciter {
  return RECITERS.find((reciter) => reciter.id === id) ?? DEFAULT_RECITER;
}
