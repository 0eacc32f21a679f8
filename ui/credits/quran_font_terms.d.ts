// Written by the build from the Quran font's own name table (font_terms.ts).
declare module "virtual:quran-font-terms" {
  /** The font's copyright and licence, as shipped beside it. */
  export const TERMS: string;
  /** The terms' file name, beside the font in the assets and in the install tree's licences/. */
  export const TERMS_FILE: string;
}
