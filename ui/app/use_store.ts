import { useEffect, useState } from "preact/hooks";
import { getSettings, subscribeSettings, type Settings } from "./settings";
import type { Store } from "./store";

type Source<T extends object> = Pick<Store<T>, "get" | "subscribe">;

/** Current state of a store; the calling component redraws on every change. */
export function useStore<T extends object>(store: Source<T>): T {
  const [state, setState] = useState(store.get);
  useEffect(() => {
    // a change between the first render and this effect would otherwise be missed
    setState(store.get);
    return store.subscribe(setState);
  }, [store]);
  return state;
}

const settingsSource: Source<Settings> = { get: getSettings, subscribe: subscribeSettings };

export function useSettings(): Settings {
  return useStore(settingsSource);
}
