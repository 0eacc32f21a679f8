import { BookIcon } from "../app/screens/icons";

/** The Quran's place in the tab bar, known before the tab's own code is fetched. */
export const QURAN_TAB = {
  id: "quran",
  label: "المصحف",
  icon: BookIcon,
  firstPage: "quran",
} as const;
