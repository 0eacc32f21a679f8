// Repetitions done per remembrance, for this run only. Keys name the collection as well as the
// item, so the same text in two collections is counted apart.
import { createStore, type Store } from "../app/models/store";
import type { AdhkarCategory, AdhkarCategoryId, Zikr } from "./adhkar";

export interface Counts {
  /** collection id + ":" + item id → repetitions done; a missing key means none. */
  done: Readonly<Record<string, number>>;
}

export const counterKey = (category: AdhkarCategoryId, item: Zikr["id"]) => `${category}:${item}`;

export const doneOf = (counts: Counts, category: AdhkarCategoryId, item: Zikr) =>
  counts.done[counterKey(category, item.id)] ?? 0;

export const remainingOf = (counts: Counts, category: AdhkarCategoryId, item: Zikr) =>
  item.count - doneOf(counts, category, item);

export const isComplete = (counts: Counts, category: AdhkarCategoryId, item: Zikr) =>
  remainingOf(counts, category, item) <= 0;

export const completedItems = (counts: Counts, category: AdhkarCategory) =>
  category.items.filter((item) => isComplete(counts, category.id, item)).length;

/** One more repetition, never past the item's count. */
export function withCounted(counts: Counts, category: AdhkarCategoryId, item: Zikr): Counts {
  if (isComplete(counts, category, item)) return counts;
  const key = counterKey(category, item.id);
  return { done: { ...counts.done, [key]: Math.min(item.count, (counts.done[key] ?? 0) + 1) } };
}

/** Clears the counts of one collection; the others keep theirs. */
export function withRestarted(counts: Counts, category: AdhkarCategoryId): Counts {
  const prefix = `${category}:`;
  return {
    done: Object.fromEntries(
      Object.entries(counts.done).filter(([key]) => !key.startsWith(prefix)),
    ),
  };
}

export const createCounts = (): Store<Counts> => createStore<Counts>({ done: {} });

export function countItem(category: AdhkarCategoryId, item: Zikr, store: Store<Counts>): void {
  const before = store.get();
  const after = withCounted(before, category, item);
  // a complete card is inert: no change, no redraw
  if (after !== before) store.set(after);
}

export function restartCategory(category: AdhkarCategoryId, store: Store<Counts>): void {
  store.set((counts) => withRestarted(counts, category));
}
