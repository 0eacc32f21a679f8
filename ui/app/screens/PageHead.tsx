import { BackIcon } from "./icons";
import { InterfaceText } from "../../glyphs";

/** The head of a page of the prayer tab: the way back and the page's title. */
export function PageHead({ title, back }: { title: string; back: () => void }) {
  return (
    <header class="page-head">
      <button type="button" class="round-button" aria-label="رجوع" onClick={back}>
        <BackIcon size={20} />
      </button>
      <InterfaceText as="h1" text={title} />
    </header>
  );
}
