import type { SavedLocation } from "../../models/settings";
import { InterfaceText } from "../../../glyphs";
import { ChevronIcon } from "../icons";
import { Section } from "./rows";

export function CitySection({
  location,
  pick,
}: {
  location: SavedLocation | null;
  pick: () => void;
}) {
  return (
    <Section title="المدينة">
      <button type="button" class="row" onClick={pick}>
        <InterfaceText as="span" text={location ? location.name : "لم تُختر بعد"} />
        <span class="row-value">
          تغيير
          <ChevronIcon size={16} />
        </span>
      </button>
    </Section>
  );
}
