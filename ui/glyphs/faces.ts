// The faces vowelled text is drawn in, and the font files the shaper reads for each. The page
// lays out the same text in the face's CSS family, so every file here is the same font the
// page's @font-face uses (as WOFF or TrueType, which the shaper can read; WOFF2 files are
// unpacked at build time, see sfnt_fonts.ts).
import { INTERFACE_FONT, QURAN_FONT } from "../app/services/fonts";
import naskhArabic from "@fontsource/noto-naskh-arabic/files/noto-naskh-arabic-arabic-400-normal.woff?url";
import naskhLatin from "@fontsource/noto-naskh-arabic/files/noto-naskh-arabic-latin-400-normal.woff?url";
import interfaceArabic from "@fontsource-variable/vazirmatn/files/vazirmatn-arabic-wght-normal.woff2?sfnt";
import interfaceLatin from "@fontsource-variable/vazirmatn/files/vazirmatn-latin-wght-normal.woff2?sfnt";
import quranHafs from "@ghoran/text/fonts/uthmanic-hafs/uthmanic-hafs-v22.ttf?url";

export type FaceName = "quran" | "naskh" | "interface";

export interface FaceFiles {
  /** The CSS family list the page lays the text out in. */
  family: string;
  /** Tried in order for each word, as the page tries the families of `family`. */
  files: readonly string[];
  /** The files are variable along the weight axis, so each weight is drawn as it is laid out. */
  variable?: boolean;
}

export const FACES: Record<FaceName, FaceFiles> = {
  quran: { family: `${QURAN_FONT}, serif`, files: [quranHafs] },
  // Naskh lacks the pause marks of the Quran passages; the Quran face draws just those
  naskh: { family: `Naskh, ${QURAN_FONT}, serif`, files: [naskhArabic, naskhLatin, quranHafs] },
  interface: {
    family: `${INTERFACE_FONT}, sans-serif`,
    files: [interfaceArabic, interfaceLatin],
    variable: true,
  },
};
