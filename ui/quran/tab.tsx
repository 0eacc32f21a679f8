import { frameTab } from "../app/screens/frame_tab";
import { BookIcon } from "../app/screens/icons";
import { QuranTab } from "./QuranTab";

/** The Quran in the frame: one page, with the library and the reader inside it. */
export const QURAN_TAB = frameTab<"quran">({
  id: "quran",
  label: "المصحف",
  icon: BookIcon,
  firstPage: "quran",
  renderPage: (_, { tabVisible }) => <QuranTab active={tabVisible} />,
});
