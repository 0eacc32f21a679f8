// The page's own tooltip as an element, for a text the page's style sheet could not draw
// (a data-hint is drawn by the web view itself): shown while its .has-hint parent is hovered.
import { InterfaceText } from "../../glyphs";

export function PageHint({ text }: { text: string }) {
  return (
    <span class="page-hint" aria-hidden="true">
      <InterfaceText text={text} />
    </span>
  );
}
