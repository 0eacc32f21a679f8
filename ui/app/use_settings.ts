import { getSettings, subscribeSettings, type Settings } from "./settings";
import { useStore } from "./use_store";

const settingsSource = { get: getSettings, subscribe: subscribeSettings };

/** The settings record; the calling screen redraws on every change. */
export function useSettings(): Settings {
  return useStore(settingsSource);
}
