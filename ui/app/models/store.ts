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

/** What a persistent store found in, and could put into, local storage during this run. */
export interface StorageHealth {
  /** The last write was refused (storage full or locked down): changes since live in memory only. */
  unsaved: boolean;
  /** The key the unreadable record found at start was moved to, or null. */
  setAsideAs: string | null;
}

type StoredText =
  | { kind: "absent" }
  | { kind: "refused" }
  | { kind: "record"; record: Record<string, unknown> }
  | { kind: "unreadable"; text: string };

function readStoredText(key: string): StoredText {
  let text: string | null | undefined;
  try {
    text = globalThis.localStorage?.getItem(key);
  } catch {
    // whatever is stored cannot be seen, so it must not be written over either
    return { kind: "refused" };
  }
  if (text == null) return { kind: "absent" };
  try {
    const parsed: unknown = JSON.parse(text);
    if (isPlainRecord(parsed)) return { kind: "record", record: parsed };
  } catch {
    // not JSON: kept aside below
  }
  return { kind: "unreadable", text };
}

/** Whether `record` reached storage; a full or refused storage must not cost the caller anything. */
function writeStoredRecord(key: string, record: object): boolean {
  try {
    globalThis.localStorage?.setItem(key, JSON.stringify(record));
    return true;
  } catch {
    return false;
  }
}

/**
 * Moves unreadable text from `key` to the first free "-unreadable" key so no later save can
 * overwrite it; the key it went to, or null when storage would not take the copy (the text then
 * stays where it was).
 */
function setAsideUnreadable(key: string, text: string): string | null {
  try {
    const storage = globalThis.localStorage;
    // bounded: a storage that answers every key would otherwise keep this looking for ever
    for (let n = 1; n <= 100; n++) {
      const aside = n === 1 ? `${key}-unreadable` : `${key}-unreadable-${n}`;
      if (storage.getItem(aside) !== null) continue;
      storage.setItem(aside, text);
      storage.removeItem(key);
      return aside;
    }
    return null;
  } catch {
    return null;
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

const overlayTopLevel = <T extends object>(stored: Record<string, unknown>, defaults: T): T => ({
  ...defaults,
  ...stored,
});

export interface PersistentStore<T extends object> extends Store<T> {
  /** How storage has answered this store; watch it to tell the user what was not kept. */
  health: Store<StorageHealth>;
}

/**
 * Saves the whole state as JSON under `key` after every change; on creation `merge` lays the
 * stored record over the defaults (top level only unless a record needs a deeper merge). Text
 * that is not a record is moved aside first; when that copy, or the read itself, is refused
 * nothing is written this run, so the only copy of the user's data is never lost to a save.
 */
export function createPersistentStore<T extends object>(
  key: string,
  defaults: T,
  merge: StoredMerge<T> = overlayTopLevel,
): PersistentStore<T> {
  const stored = readStoredText(key);
  const health = createStore<StorageHealth>({ unsaved: false, setAsideAs: null });
  const aside = stored.kind === "unreadable" ? setAsideUnreadable(key, stored.text) : null;
  health.set({ setAsideAs: aside });
  const writable = stored.kind === "unreadable" ? aside !== null : stored.kind !== "refused";
  const initial = stored.kind === "record" ? merge(stored.record, defaults) : defaults;
  const store = makeStore(initial, (state) => {
    const saved = writable && writeStoredRecord(key, state);
    if (saved === health.get().unsaved) health.set({ unsaved: !saved });
  });
  return { ...store, health };
}
