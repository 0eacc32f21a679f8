import { useState } from "preact/hooks";
import { adhkarCategory, type AdhkarCategoryId } from "./adhkar";
import { AdhkarCategoryView } from "./AdhkarCategoryView";
import { AdhkarList } from "./AdhkarList";
import { createCounts, type Counts } from "./counters";
import { createAdhkarPrefs, type AdhkarPrefs } from "./text_size";
import type { Store } from "../app/models/store";
import "./adhkar.css";

/** The tab's state: the counters (this run only) and the stored text size. */
export interface AdhkarStores {
  counts: Store<Counts>;
  prefs: Store<AdhkarPrefs>;
}

export const createAdhkarStores = (): AdhkarStores => ({
  counts: createCounts(),
  prefs: createAdhkarPrefs(),
});

/** The collections, or one open collection; the frame keeps it mounted, so the choice survives tab changes. */
export function AdhkarTab({ stores }: { stores: AdhkarStores }) {
  const [openId, setOpenId] = useState<AdhkarCategoryId | null>(null);
  return openId ? (
    <AdhkarCategoryView
      category={adhkarCategory(openId)}
      stores={stores}
      back={() => setOpenId(null)}
    />
  ) : (
    <AdhkarList open={setOpenId} />
  );
}
