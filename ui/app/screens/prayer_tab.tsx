// The prayer tab: the home screen with the settings, city, credits and timetable pages above it;
// the timetable's code is fetched when it first opens.
import { CreditsPage } from "../../credits/CreditsPage";
import { backgroundPhotoPicker, type ShownPhotograph } from "../../credits/photographs";
import type { PlaceIndex } from "../places/place_search";
import { createPlaceIndexLoader } from "../places/world_places";
import { CityPicker } from "./CityPicker";
import { frameTab } from "./frame_tab";
import { HomeScreen } from "./HomeScreen";
import { ClockIcon } from "./icons";
import { LazyPage } from "./LazyPage";
import type { PrayerPage } from "./prayer_pages";
import { ScreenError } from "./ScreenBoundary";
import { SettingsScreen } from "./SettingsScreen";

/**
 * `photos`: the photographs this build packages, for the home screen and the credits page;
 * `loadPlaces`: where the city picker's world places come from (fetched when it first opens).
 */
export function prayerTab(
  photos: readonly ShownPhotograph[] = [],
  loadPlaces: () => Promise<PlaceIndex> = createPlaceIndexLoader(),
) {
  const photoFor = backgroundPhotoPicker(photos);
  return frameTab<PrayerPage>({
    id: "times",
    label: "المواقيت",
    icon: ClockIcon,
    firstPage: "home",
    renderPage(page, { go, back, onTop, tabVisible }) {
      switch (page) {
        case "home":
          return <HomeScreen go={go} shown={onTop} tabVisible={tabVisible} photoFor={photoFor} />;
        case "settings":
          return <SettingsScreen back={back} go={go} />;
        case "city":
          return <CityPicker back={back} loadPlaces={loadPlaces} />;
        case "credits":
          return <CreditsPage back={back} photos={photos} />;
        case "timetable":
          return (
            <LazyPage
              title="جدول المواقيت الشهري"
              back={back}
              load={() => import("../../timetable/TimetablePage").then((m) => m.TimetablePage)}
              props={{ back }}
            />
          );
      }
    },
    // the home screen's notice leads to the settings and the city picker instead of back
    renderError: ({ go, back }, first) =>
      first ? <ScreenError go={go} /> : <ScreenError back={back} />,
  });
}
