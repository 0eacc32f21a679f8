/** The address of a WOFF2 font unpacked to TrueType at build time (see sfnt_fonts.ts). */
declare module "*.woff2?sfnt" {
  const url: string;
  export default url;
}
