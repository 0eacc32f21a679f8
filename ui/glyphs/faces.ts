// The faces vowelled text is drawn in, and the font files the shaper reads for each. The page
// lays out the same text in the face's CSS family, so every file here is the same font the
// page's @font-face uses (as WOFF or TrueType, which the shaper can read).
import naskhArabic from "@fontsource/noto-naskh-arabic/files/noto-naskh-arabic-arabic-400-normal.woff?url";
import naskhLatin from "@fontsource/noto-naskh-arabic/files/noto-naskh-arabic-latin-400-normal.woff?url";
import kufiArabic from "@fontsource/noto-kufi-arabic/files/noto-kufi-arabic-arabic-400-normal.woff?url";
import kufiLatin from "@fontsource/noto-kufi-arabic/files/noto-kufi-arabic-latin-400-normal.woff?url";
import quranHafs from "@ghoran/text/fonts/uthmanic-hafs/uthmanic-hafs-v22.ttf?url";

export type FaceName = "quran" | "naskh" | "interface";

export interface FaceFiles {
  /** The CSS family list the page lays the text out in. */
  family: string;
  /** Tried in order for each word, as the page tries the families of `family`. */
  files: readonly string[];
}

export const FACES: Record<FaceName, FaceFiles> = {
  quran: { family: "KFGQPCHafs, serif", files: [quranHafs] },
  // Naskh lacks the pause marks of the Quran passages; the Quran face draws just those
  naskh: { family: "Naskh, KFGQPCHafs, serif", files: [naskhArabic, naskhLatin, quranHafs] },
  interface: { family: "Kufi, sans-serif", files: [kufiArabic, kufiLatin] },
};
