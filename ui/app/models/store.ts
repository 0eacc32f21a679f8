// Small observable records. Kept free of Preact so domain code and tests can use them
// anywhere; screens subscribe through `useStore` in use_store.ts.

export type Listener<T> = (state: T) => void;
export type StoreChange<T> = Partial<T> | ((current: T) => Partial<T>);

export interface Store<T extends object> {
  get(): T;
  /** Replaces the changed top-level fields whole, then notifies in subscription order. */
  set(change: StoreChange<T>): void;
  subscribe(listener: Listener<T>): () => void;
}

export function isPlainRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

/** The parsed record under `key`, or null when storage is missing, unreadable or not a record. */
export function readStoredRecord(key: string): Record<string, unknown> | null {
  try {
    const text = globalThis.localStorage?.getItem(key);
    if (text == null) return null;
    const parsed: unknown = JSON.parse(text);
    return isPlainRecord(parsed) ? parsed : null;
  } catch {
    return null;
  }
}

/** Best effort: a full or refused storage must not cost the change held in memory. */
export function writeStoredRecord(key: string, record: object): void {
  try {
    globalThis.localStorage?.setItem(key, JSON.stringify(record));
  } catch {
    // kept in memory for this run
  }
}

function makeStore<T extends object>(initial: T, persist: (state: T) => void): Store<T> {
  let state = initial;
  const listeners: Listener<T>[] = [];
  return {
    get: () => state,
    set(change) {
      const partial = typeof change === "function" ? change(state) : change;
      state = { ...state, ...partial };
      persist(state);
      for (const listener of [...listeners]) listener(state);
    },
    subscribe(listener) {
      listeners.push(listener);
      return () => {
        const at = listeners.indexOf(listener);
        if (at >= 0) listeners.splice(at, 1);
      };
    },
  };
}

export function createStore<T extends object>(initial: T): Store<T> {
  return makeStore(initial, () => {});
}

export type StoredMerge<T> = (stored: Record<string, unknown>, defaults: T) => T;

const overlayTopLevel = <T extends object>(stored: Record<string, unknown>, defaults: T): T =>
  ({ ...defaults, ...stored }) as T;

/** The state a persistent store starts from: defaults, or the stored record laid over them. */
export function loadStoredState<T extends object>(
  key: string,
  defaults: T,
  merge: StoredMerge<T> = overlayTopLevel,
): T {
  const stored = readStoredRecord(key);
  return stored ? merge(stored, defaults) : defaults;
}

/**
 * Saves the whole state as JSON under `key` after every change; on creation `merge` lays the
 * stored record over the defaults (top level only unless a record needs a deeper merge).
 */
export function createPersistentStore<T extends object>(
  key: string,
  defaults: T,
  merge: StoredMerge<T> = overlayTopLevel,
): Store<T> {
  return makeStore(loadStoredState(key, defaults, merge), (state) => writeStoredRecord(key, state));
}
