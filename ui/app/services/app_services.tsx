// What every screen shares, made once by the page's entry point and handed down through one
// context: the bridge to the core, the settings store and the state of the sync with the core.
import { useEffect, useRef } from "preact/hooks";
import type { Bridge, BridgeEventName, BridgeEvents } from "./bridge";
import type { Settings, SettingsStore } from "../models/settings";
import type { SyncStore } from "../models/sync_state";
import { requiredContext } from "./required_context";
import { useStore } from "./use_store";

export interface AppServices {
  bridge: Bridge;
  settings: SettingsStore;
  sync: SyncStore;
}

export const [ServicesProvider, useServices] = requiredContext<AppServices>("ServicesProvider");

export const useBridge = (): Bridge => useServices().bridge;

export const useSettingsStore = (): SettingsStore => useServices().settings;

/** The settings record; the calling screen redraws on every change. */
export function useSettings(): Settings {
  return useStore(useSettingsStore());
}

/**
 * Calls `handler` with each `event` from the core while the component is mounted. The latest
 * handler is used, so it may close over state without re-subscribing.
 */
export function useBridgeEvent<E extends BridgeEventName>(
  event: E,
  handler: (payload: BridgeEvents[E]) => void,
): void {
  const bridge = useBridge();
  const latest = useRef(handler);
  latest.current = handler;
  useEffect(() => {
    let closed = false;
    let unlisten: (() => void) | undefined;
    void bridge
      .listen(event, (payload) => latest.current(payload))
      .then((stop) => (closed ? stop() : (unlisten = stop)));
    return () => {
      closed = true;
      unlisten?.();
    };
  }, [bridge, event]);
}
