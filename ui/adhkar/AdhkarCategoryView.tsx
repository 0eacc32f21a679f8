import { CheckIcon, ResetIcon } from "../app/screens/icons";
import { BackButton } from "../app/screens/PageHead";
import { useSettings } from "../app/services/app_services";
import { useStore } from "../app/services/use_store";
import { PageHint } from "../app/screens/PageHint";
import { GlyphWindow, InterfaceText, ShapedText } from "../glyphs";
import { formatDigits, type Numerals } from "../prayer/format";
import { QURAN_PASSAGE_IDS, type AdhkarCategory, type Zikr } from "./adhkar";
import { completedItems, countItem, isComplete, remainingOf, restartCategory } from "./counters";
import { stepTextSize } from "./text_size";
import type { AdhkarStores } from "./stores";

export const CLOSING_LINE = "تقبّل الله منك ✓";
export const COUNT_HINT = "اضغط للعدّ";

/** One collection: its cards, a progress bar, and the closing line once every card is done. */
export function AdhkarCategoryView(props: {
  category: AdhkarCategory;
  stores: AdhkarStores;
  back: () => void;
}) {
  const { category, stores, back } = props;
  const { numerals } = useSettings();
  const counts = useStore(stores.counts);
  const { fontSize } = useStore(stores.prefs);
  const total = category.items.length;
  const completed = completedItems(counts, category);

  return (
    <div class="page adhkar-category">
      <header class="page-head adhkar-head">
        <BackButton back={back} />
        <h1>{category.title}</h1>
        <div class="adhkar-tools">
          <button
            type="button"
            class="round-button"
            aria-label="تصغير الخط"
            onClick={() => stepTextSize(-1, stores.prefs)}
          >
            أ−
          </button>
          <button
            type="button"
            class="round-button adhkar-bigger"
            aria-label="تكبير الخط"
            onClick={() => stepTextSize(1, stores.prefs)}
          >
            أ+
          </button>
          <button
            type="button"
            class="round-button"
            aria-label="البدء من جديد"
            onClick={() => restartCategory(category.id, stores.counts)}
          >
            <ResetIcon size={18} />
          </button>
        </div>
      </header>
      <div class="adhkar-progress">
        <div class="adhkar-track">
          <div class="adhkar-fill" style={{ width: `${(completed / total) * 100}%` }} />
        </div>
        <span class="adhkar-progress-count">
          {formatDigits(completed, numerals)} / {formatDigits(total, numerals)}
        </span>
      </div>
      <GlyphWindow>
        <ul class="adhkar-cards">
          {category.items.map((item) => (
            <li key={item.id}>
              <ZikrCard
                item={item}
                remaining={remainingOf(counts, category.id, item)}
                complete={isComplete(counts, category.id, item)}
                fontSize={fontSize}
                numerals={numerals}
                onCount={() => countItem(category.id, item, stores.counts)}
              />
            </li>
          ))}
        </ul>
      </GlyphWindow>
      {completed === total && <InterfaceText as="p" class="adhkar-closing" text={CLOSING_LINE} />}
    </div>
  );
}

interface ZikrCardProps {
  item: Zikr;
  remaining: number;
  complete: boolean;
  fontSize: number;
  numerals: Numerals;
  onCount: () => void;
}

function ZikrCard({ item, remaining, complete, fontSize, numerals, onCount }: ZikrCardProps) {
  return (
    <button
      type="button"
      class={complete ? "zikr-card complete has-hint" : "zikr-card has-hint"}
      aria-disabled={complete}
      onClick={complete ? undefined : onCount}
    >
      <PageHint text={COUNT_HINT} />
      {item.note && <span class="zikr-note">{item.note}</span>}
      <ShapedText
        face={QURAN_PASSAGE_IDS.has(item.id) ? "quran" : "naskh"}
        class={QURAN_PASSAGE_IDS.has(item.id) ? "zikr-text quran-passage" : "zikr-text"}
        style={{ fontSize: `${fontSize}px` }}
        text={item.text}
      />
      <span class="zikr-foot">
        <span class="zikr-source">{formatDigits(item.source, numerals)}</span>
        <span class="zikr-counter">
          {complete ? <CheckIcon size={18} /> : formatDigits(remaining, numerals)}
        </span>
      </span>
    </button>
  );
}
