// The frame's tabs in tab-bar order; a new tab brings its own entry (see quran/tab.tsx) and is
// added here. Each tab makes its own state when it is made: the prayer tab at start, the others,
// whose code is fetched then, when first brought to the front.
import { ADHKAR_TAB } from "../../adhkar/tab_entry";
import type { QuranLoader } from "../../quran/load";
import { QURAN_TAB } from "../../quran/tab_entry";
import type { Bridge } from "../services/bridge";
import type { PlaceIndex } from "../places/place_search";
import type { FrameTab } from "./frame_tab";
import type { ShownPhotograph } from "../../credits/photographs";
import { lazyTab } from "./lazy_tab";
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
  lazyTab({
    ...QURAN_TAB,
    load: () => import("../../quran/tab").then((m) => m.quranTab(bridge, sources.quranText)),
  }),
  lazyTab({ ...ADHKAR_TAB, load: () => import("../../adhkar/tab").then((m) => m.adhkarTab()) }),
];
