import { frameTab } from "../app/screens/frame_tab";
import { AdhkarTab } from "./AdhkarTab";
import { createAdhkarStores } from "./stores";
import { ADHKAR_TAB } from "./tab_entry";

/** The adhkar in the frame: one page, with the list and an open collection inside it. */
export function adhkarTab() {
  const stores = createAdhkarStores();
  return frameTab<"adhkar">({
    ...ADHKAR_TAB,
    renderPage: () => <AdhkarTab stores={stores} />,
  });
}
