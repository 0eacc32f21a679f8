import { describe, expect, it } from "vitest";
import { adhkarCategory, type Zikr } from "./adhkar";
import {
  completedItems,
  countItem,
  createCounts,
  remainingOf,
  isComplete,
  restartCategory,
} from "./counters";

const morning = adhkarCategory("morning");
const evening = adhkarCategory("evening");
const sleep = adhkarCategory("sleep");
const byId = (id: string, items: readonly Zikr[] = morning.items) =>
  items.find((entry) => entry.id === id)!;

describe("adhkar counters", () => {
  it("counts a hundred-times item down to zero and ignores the next choice", () => {
    const store = createCounts();
    const tahlil = byId("tahlil-100");
    let changes = 0;
    store.subscribe(() => changes++);
    for (let tap = 0; tap < 99; tap++) countItem("morning", tahlil, store);
    expect(remainingOf(store.get(), "morning", tahlil)).toBe(1);
    expect(isComplete(store.get(), "morning", tahlil)).toBe(false);
    countItem("morning", tahlil, store);
    const done = store.get();
    expect(isComplete(done, "morning", tahlil)).toBe(true);
    countItem("morning", tahlil, store);
    expect(store.get()).toBe(done);
    expect(done.done["morning:tahlil-100"]).toBe(100);
    expect(changes).toBe(100);
  });

  it("keeps the same text apart in two collections", () => {
    const store = createCounts();
    countItem("morning", byId("kursi"), store);
    expect(isComplete(store.get(), "morning", byId("kursi"))).toBe(true);
    expect(remainingOf(store.get(), "evening", byId("kursi", evening.items))).toBe(1);
    expect(completedItems(store.get(), morning)).toBe(1);
    expect(completedItems(store.get(), evening)).toBe(0);
  });

  it("restarts one collection only", () => {
    const store = createCounts();
    for (const item of sleep.items)
      for (let tap = 0; tap < item.count; tap++) countItem("sleep", item, store);
    countItem("morning", byId("ikhlas"), store);
    countItem("evening", byId("kursi", evening.items), store);
    expect(completedItems(store.get(), sleep)).toBe(sleep.items.length);

    restartCategory("sleep", store);
    expect(completedItems(store.get(), sleep)).toBe(0);
    expect(remainingOf(store.get(), "sleep", byId("takbir", sleep.items))).toBe(34);
    expect(store.get().done).toEqual({ "morning:ikhlas": 1, "evening:kursi": 1 });
  });
});
