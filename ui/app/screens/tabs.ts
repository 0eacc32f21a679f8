// The frame's tabs in tab-bar order; a new tab brings its own entry (see quran/tab.tsx) and is
// added here. Each tab makes its own state when it is made.
import { adhkarTab } from "../../adhkar/tab";
import type { QuranLoader } from "../../quran/load";
import { quranTab } from "../../quran/tab";
import type { Bridge } from "../services/bridge";
import type { PlaceIndex } from "../places/place_search";
import type { FrameTab } from "./frame_tab";
import type { ShownPhotograph } from "../../credits/photographs";
import { prayerTab } from "./prayer_tab";

/** Where the tabs' large data files come from, when not fetched from the page's origin. */
export interface TabSources {
  places?: () => Promise<PlaceIndex>;
  quranText?: QuranLoader;
}

export const appTabs = (
  bridge: Bridge,
  photos: readonly ShownPhotograph[] = [],
  sources: TabSources = {},
): readonly FrameTab[] => [
  prayerTab(photos, sources.places),
  quranTab(bridge, sources.quranText),
  adhkarTab(),
];
