// The interface fonts ship inside the bundle: the page must look the same with no network.
// Each face is registered on its own, so one file that fails to load costs only that face.
// The first frame's face is the TrueType file the build unpacks for the text shaper anyway
// (sfnt_fonts.ts): the page need not unpack WOFF2 before that frame, and one file serves both.
import interfaceArabic from "@fontsource-variable/vazirmatn/files/vazirmatn-arabic-wght-normal.woff2?sfnt";
import interfaceLatin from "@fontsource-variable/vazirmatn/files/vazirmatn-latin-wght-normal.woff2?sfnt";
import naskhArabic400 from "@fontsource/noto-naskh-arabic/files/noto-naskh-arabic-arabic-400-normal.woff2?url";
import naskhLatin400 from "@fontsource/noto-naskh-arabic/files/noto-naskh-arabic-latin-400-normal.woff2?url";
import quranHafs from "@ghoran/text/fonts/uthmanic-hafs/uthmanic-hafs-v22.ttf?url";

// The subsets split the script ranges, so Latin digits and names still come from the same family.
const ARABIC_RANGE =
  "U+0600-06FF, U+0750-077F, U+0870-08FF, U+200C-200E, U+2010-2011, U+204F, U+2E41, U+FB50-FDFF, U+FE70-FEFC";
const LATIN_RANGE =
  "U+0000-00FF, U+0131, U+0152-0153, U+02BB-02BC, U+02C6, U+02DA, U+02DC, U+0304, U+0308, U+0329, U+2000-206F, U+20AC, U+2122, U+2191, U+2193, U+2212, U+2215, U+FEFF, U+FFFD";

export interface FontFile {
  family: string;
  weight: string;
  url: string;
  unicodeRange: string;
  /** The first frame waits for this face; the others load when some text first needs them. */
  beforeFirstFrame: boolean;
  /**
   * woff2 unless given: the Quran face ships as the publisher's TrueType file, unmodified, and
   * the interface face as TrueType unpacked from its WOFF2 at build time.
   */
  format?: "truetype";
}

/** Family of every verse text on screen. */
export const QURAN_FONT = "KFGQPCHafs";

/**
 * Family of the screens' own text. Its letters carry their dots in their own glyphs, so a line
 * without vowel marks never depends on marks being lifted into place, which not every engine draws.
 */
export const INTERFACE_FONT = "Vazirmatn";

// The interface font draws every screen, one variable file per script for all its weights; Naskh
// sets only the adhkar texts and the Quran face only verses, so the first frame waits for neither.
export const FONT_FILES: readonly FontFile[] = [
  {
    family: INTERFACE_FONT,
    weight: "100 900",
    url: interfaceArabic,
    unicodeRange: ARABIC_RANGE,
    beforeFirstFrame: true,
    format: "truetype",
  },
  {
    family: INTERFACE_FONT,
    weight: "100 900",
    url: interfaceLatin,
    unicodeRange: LATIN_RANGE,
    beforeFirstFrame: true,
    format: "truetype",
  },
  {
    family: "Naskh",
    weight: "400",
    url: naskhArabic400,
    unicodeRange: ARABIC_RANGE,
    beforeFirstFrame: false,
  },
  {
    family: "Naskh",
    weight: "400",
    url: naskhLatin400,
    unicodeRange: LATIN_RANGE,
    beforeFirstFrame: false,
  },
  {
    family: QURAN_FONT,
    weight: "400",
    url: quranHafs,
    unicodeRange: "U+0000-10FFFF",
    beforeFirstFrame: false,
    format: "truetype",
  },
];

/**
 * How long the first frame waits for its faces. A face that takes longer is still registered when
 * it arrives and swaps in then; until then the text falls back to the next family, so a font
 * request that never completes cannot keep the window empty.
 */
export const FIRST_FRAME_FONT_WAIT_MS = 1500;

/** The `src` of a file's face. */
export function faceSource(file: FontFile): string {
  return `url(${JSON.stringify(file.url)}) format("${file.format ?? "woff2"}")`;
}

export function faceDescriptors(file: FontFile): FontFaceDescriptors {
  return { weight: file.weight, style: "normal", display: "swap", unicodeRange: file.unicodeRange };
}

/**
 * Registers every face: the first-frame ones once loaded (a face that fails is left out, and the
 * text falls back to the next family), the others at once, to be fetched on first use. Resolves
 * with the number of first-frame faces that loaded within `waitMs`. Never rejects.
 */
export async function loadFonts(
  files: readonly FontFile[] = FONT_FILES,
  waitMs = FIRST_FRAME_FONT_WAIT_MS,
): Promise<number> {
  if (typeof FontFace === "undefined" || typeof document === "undefined" || !document.fonts)
    return 0;
  const loaded = await Promise.all(
    files.map(async (file) => {
      let face: FontFace;
      try {
        face = new FontFace(file.family, faceSource(file), faceDescriptors(file));
      } catch {
        return false;
      }
      if (!file.beforeFirstFrame) {
        document.fonts.add(face);
        return false;
      }
      const arrived = face.load().then(
        (ready) => {
          document.fonts.add(ready);
          return true;
        },
        () => false,
      );
      let timer: ReturnType<typeof setTimeout> | undefined;
      const gaveUp = new Promise<false>((resolve) => {
        timer = setTimeout(() => resolve(false), waitMs);
      });
      const inTime = await Promise.race([arrived, gaveUp]);
      clearTimeout(timer);
      return inTime;
    }),
  );
  return loaded.filter(Boolean).length;
}
