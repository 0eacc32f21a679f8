// While the page holds a selection, each word's drawing is lifted above it: the desktop web
// view paints a selected word's background over the drawing laid over the word, which would
// fade under it. Lifted (positioned) only then, so the words cost nothing extra otherwise.
let watching = false;

/** Starts following the page's selection, once. */
export function liftDrawingsWhileSelecting(): void {
  if (watching || typeof document === "undefined") return;
  watching = true;
  document.addEventListener("selectionchange", () => {
    const selection = document.getSelection();
    document.documentElement.classList.toggle(
      "text-selected",
      selection !== null && !selection.isCollapsed,
    );
  });
}
