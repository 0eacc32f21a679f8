import type { PersistentStore, Store } from "../app/models/store";
import { createCounts, type Counts } from "./counters";
import { createAdhkarPrefs, type AdhkarPrefs } from "./text_size";

/** The tab's state: the counters (this run only) and the stored text size. */
export interface AdhkarStores {
  counts: Store<Counts>;
  prefs: PersistentStore<AdhkarPrefs>;
}

export const createAdhkarStores = (): AdhkarStores => ({
  counts: createCounts(),
  prefs: createAdhkarPrefs(),
});
