// Vowelled text drawn from the shaper's outlines: the component, the window for long lists, and
// the switch back to plain text.
export { ShapedText, type ShapedTextProps } from "./ShapedText";
export { GLYPH_ITEM, GlyphWindow, useNearView } from "./GlyphWindow";
export { FACES, type FaceName } from "./faces";
export type { TextRange } from "./marked";
export { DRAW_OUTLINES, drawsOutlines } from "./switch";
export { hasMarks, InterfaceText, MARK } from "./InterfaceText";
