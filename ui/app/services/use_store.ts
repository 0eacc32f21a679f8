import { useEffect, useState } from "preact/hooks";
import type { Store } from "../models/store";

/** Current state of a store; the calling component redraws on every change. */
export function useStore<T extends object>(store: Pick<Store<T>, "get" | "subscribe">): T {
  const [state, setState] = useState(store.get);
  useEffect(() => {
    // a change between the first render and this effect would otherwise be missed
    setState(store.get);
    return store.subscribe(setState);
  }, [store]);
  return state;
}
