// What the page knows of its last sync with the core: whether the core took the preferences and
// the schedule, and if not, why.
import { createStore, type Store } from "./store";

/** Why the core holds no schedule from this page. */
export type SyncRefusal =
  | "unreadable" // the core could not read what was sent
  | "busy" // the core had too many calls waiting
  | "unanswered"; // anything else: the call did not go through

export interface SyncState {
  /** Why the last sync was refused; null once one goes through. */
  refusal: SyncRefusal | null;
  /** Counts runs of refusals: a refusal after a sync that went through starts the next one. */
  episode: number;
}

export type SyncStore = Store<SyncState>;

export const createSyncStore = (): SyncStore =>
  createStore<SyncState>({ refusal: null, episode: 0 });

/** What the core's answer to a refused call says about the reason. */
export function refusalOf(error: unknown): SyncRefusal {
  const text = String(error);
  if (text.startsWith("invalid")) return "unreadable";
  if (text.startsWith("busy")) return "busy";
  return "unanswered";
}
