// The frame's tabs in tab-bar order; a new tab brings its own entry (see quran/tab.tsx) and is
// added here. Each tab makes its own state when it is made.
import { adhkarTab } from "../../adhkar/tab";
import type { QuranLoader } from "../../quran/load";
import { quranTab } from "../../quran/tab";
import type { Bridge } from "../services/bridge";
import type { FrameTab } from "./frame_tab";
import type { ShownPhotograph } from "../../credits/photographs";
import { prayerTab } from "./prayer_tab";

export const appTabs = (
  bridge: Bridge,
  photos: readonly ShownPhotograph[] = [],
  quranLoader?: QuranLoader,
): readonly FrameTab[] => [prayerTab(photos), quranTab(bridge, quranLoader), adhkarTab()];
