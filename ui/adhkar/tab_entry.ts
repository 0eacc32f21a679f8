import { BeadsIcon } from "../app/screens/icons";

/** The adhkar's place in the tab bar, known before the tab's own code is fetched. */
export const ADHKAR_TAB = {
  id: "azkar",
  label: "الأذكار",
  icon: BeadsIcon,
  firstPage: "adhkar",
} as const;
