// The frame's tabs in tab-bar order; a new tab brings its own entry (see quran/tab.tsx) and is
// added here.
import { adhkarTab } from "../../adhkar/tab";
import { QURAN_TAB } from "../../quran/tab";
import type { FrameTab } from "./frame_tab";
import type { PhotoPicker } from "./HomeScreen";
import { prayerTab } from "./prayer_tab";

export const appTabs = (photoFor?: PhotoPicker): readonly FrameTab[] => [
  prayerTab(photoFor),
  QURAN_TAB,
  adhkarTab(),
];
