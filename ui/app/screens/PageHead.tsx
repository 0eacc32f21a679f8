import { BackIcon } from "./icons";
import { InterfaceText } from "../../glyphs";

/** The round button back to the page before. */
export function BackButton({ back }: { back: () => void }) {
  return (
    <button type="button" class="round-button" aria-label="رجوع" onClick={back}>
      <BackIcon size={20} />
    </button>
  );
}

/** The head of a page of the prayer tab: the way back and the page's title. */
export function PageHead({ title, back }: { title: string; back: () => void }) {
  return (
    <header class="page-head">
      <BackButton back={back} />
      <InterfaceText as="h1" text={title} />
    </header>
  );
}
