import { frameTab } from "../app/screens/frame_tab";
import { BeadsIcon } from "../app/screens/icons";
import { AdhkarTab } from "./AdhkarTab";

/** The adhkar in the frame: one page, with the list and an open collection inside it. */
export const ADHKAR_TAB = frameTab<"adhkar">({
  id: "azkar",
  label: "الأذكار",
  icon: BeadsIcon,
  firstPage: "adhkar",
  renderPage: () => <AdhkarTab />,
});
