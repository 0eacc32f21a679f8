import { countPhrase, VERSES } from "../prayer/counted";
import { formatDigits, PART_SEPARATOR, type Numerals } from "../prayer/format";
import { PLACE_LABELS, type SurahInfo } from "./surahs";
import { InterfaceText } from "../glyphs";

export function NumberBadge({ value, numerals }: { value: number; numerals: Numerals }) {
  return (
    <span class="number-badge" aria-hidden="true">
      <span>{formatDigits(value, numerals)}</span>
    </span>
  );
}

/** One surah in the library list and in search results; choosing it opens its first verse. */
export function SurahRow(props: { surah: SurahInfo; numerals: Numerals; onOpen: () => void }) {
  const { surah, numerals, onOpen } = props;
  return (
    <li>
      <button type="button" class="quran-row" onClick={onOpen}>
        <NumberBadge value={surah.number} numerals={numerals} />
        <span class="quran-row-main">
          <InterfaceText as="strong" text={surah.name} />
          <InterfaceText
            as="small"
            text={
              PLACE_LABELS[surah.place] +
              PART_SEPARATOR +
              countPhrase(surah.ayahs, VERSES, numerals)
            }
          />
        </span>
        <span class="quran-row-end">ص {formatDigits(surah.page, numerals)}</span>
      </button>
    </li>
  );
}
