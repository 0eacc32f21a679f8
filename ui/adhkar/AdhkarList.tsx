import { ChevronIcon } from "../app/screens/icons";
import { useSettings } from "../app/services/app_services";
import { countPhrase, REMEMBRANCES } from "../prayer/counted";
import { ADHKAR, type AdhkarCategoryId } from "./adhkar";
import { InterfaceText } from "../glyphs";

export const SOURCES_HINT =
  "النصوص من كتب السنة مع رقم الحديث تحت كل ذكر (المرجع: حصن المسلم ومصادره).";

/** The four collections; choosing one opens it. */
export function AdhkarList({ open }: { open: (id: AdhkarCategoryId) => void }) {
  const { numerals } = useSettings();
  return (
    <div class="page adhkar-list">
      <header class="page-head">
        <h1>الأذكار</h1>
      </header>
      <ul class="adhkar-rows">
        {ADHKAR.map((category) => (
          <li key={category.id}>
            <button type="button" class="adhkar-row" onClick={() => open(category.id)}>
              <span class="adhkar-row-main">
                <strong>{category.title}</strong>
                <span class="adhkar-row-subtitle">{category.subtitle}</span>
                <InterfaceText
                  as="small"
                  text={countPhrase(category.items.length, REMEMBRANCES, numerals)}
                />
              </span>
              <ChevronIcon size={18} />
            </button>
          </li>
        ))}
      </ul>
      <p class="adhkar-hint">{SOURCES_HINT}</p>
    </div>
  );
}
