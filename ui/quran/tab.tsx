import type { Bridge } from "../app/services/bridge";
import { frameTab } from "../app/screens/frame_tab";
import type { QuranLoader } from "./load";
import { createQuranServices } from "./quran_services";
import { QuranTab } from "./QuranTab";
import { QURAN_TAB } from "./tab_entry";

/**
 * The Quran in the frame: one page, with the library and the reader inside it. The text comes
 * through `loader` (by default fetched from the page's origin when first shown).
 */
export function quranTab(bridge: Bridge, loader?: QuranLoader) {
  const services = createQuranServices(bridge, loader);
  return frameTab<"quran">({
    ...QURAN_TAB,
    renderPage: (_, { tabVisible }) => <QuranTab active={tabVisible} services={services} />,
  });
}
