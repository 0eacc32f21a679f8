// The prayer tab: the home screen with the settings, city, credits, month's timetable, qibla and
// Hijri calendar pages above it; the code of every page but the home screen (the city picker's
// with the world's places) is fetched when each first opens.
import { backgroundPhotoPicker, type ShownPhotograph } from "../../credits/photographs";
import type { PlaceIndex } from "../places/place_search";
import { frameTab } from "./frame_tab";
import { HomeScreen } from "./HomeScreen";
import { ClockIcon } from "./icons";
import { LazyPage } from "./LazyPage";
import type { PrayerPage } from "./prayer_pages";
import { ScreenError } from "./ScreenBoundary";

/** The places' loader from its own module, made at the first opening and kept for the next. */
function placesOnDemand(): () => Promise<PlaceIndex> {
  let loader: Promise<() => Promise<PlaceIndex>> | undefined;
  return async () => {
    loader ??= import("../places/world_places").then((m) => m.createPlaceIndexLoader());
    return (await loader)();
  };
}

/**
 * `photos`: the photographs this build packages, for the home screen and the credits page;
 * `loadPlaces`: where the city picker's world places come from (fetched when it first opens).
 */
export function prayerTab(
  photos: readonly ShownPhotograph[] = [],
  loadPlaces: () => Promise<PlaceIndex> = placesOnDemand(),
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
          return (
            <LazyPage
              title="الإعدادات"
              back={back}
              load={() => import("./SettingsScreen").then((m) => m.SettingsScreen)}
              props={{ back, go, hasPhotos: photos.length > 0 }}
            />
          );
        case "city":
          return (
            <LazyPage
              title="اختيار المدينة"
              back={back}
              load={() => import("./CityPicker").then((m) => m.CityPicker)}
              props={{ back, loadPlaces }}
            />
          );
        case "credits":
          return (
            <LazyPage
              title="الحقوق والمصادر"
              back={back}
              load={() => import("../../credits/CreditsPage").then((m) => m.CreditsPage)}
              props={{ back, photos }}
            />
          );
        case "timetable":
          return (
            <LazyPage
              title="جدول المواقيت الشهري"
              back={back}
              load={() => import("../../timetable/TimetablePage").then((m) => m.TimetablePage)}
              props={{ back }}
            />
          );
        case "qibla":
          return (
            <LazyPage
              title="اتجاه القبلة"
              back={back}
              load={() => import("../../qibla/QiblaPage").then((m) => m.QiblaPage)}
              props={{ back }}
            />
          );
        case "hijri-calendar":
          return (
            <LazyPage
              title="التقويم الهجري"
              back={back}
              load={() =>
                import("../../calendar/HijriCalendarPage").then((m) => m.HijriCalendarPage)
              }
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
