// The one switch between drawing vowelled text from the shaper's outlines and leaving it to the
// web view. The web view misplaces marks (each glyph of a run is drawn at the height of the
// run's leftmost one); once it draws them right, set this to false, and the ink check shows
// whether plain text matches the shaper's drawing.
export const DRAW_OUTLINES = true;

/** The switch, or plain text for this page when its address asks for it (`?text=plain`). */
export function drawsOutlines(): boolean {
  if (!DRAW_OUTLINES) return false;
  if (typeof location === "undefined") return true;
  return new URLSearchParams(location.search).get("text") !== "plain";
}
