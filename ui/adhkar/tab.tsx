import { frameTab } from "../app/screens/frame_tab";
import { BeadsIcon } from "../app/screens/icons";
import { AdhkarTab } from "./AdhkarTab";
import { createAdhkarStores } from "./stores";

/** The adhkar in the frame: one page, with the list and an open collection inside it. */
export function adhkarTab() {
  const stores = createAdhkarStores();
  return frameTab<"adhkar">({
    id: "azkar",
    label: "الأذكار",
    icon: BeadsIcon,
    firstPage: "adhkar",
    renderPage: () => <AdhkarTab stores={stores} />,
  });
}
