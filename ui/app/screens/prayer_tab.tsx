// The prayer tab: the home screen with the settings, city and credits pages above it.
import { CityPicker } from "./CityPicker";
import { frameTab } from "./frame_tab";
import { HomeScreen, type PhotoPicker } from "./HomeScreen";
import { ClockIcon } from "./icons";
import { PageHead } from "./PageHead";
import type { PrayerPage } from "./prayer_pages";
import { ScreenError } from "./ScreenBoundary";
import { SettingsScreen } from "./SettingsScreen";

export function prayerTab(photoFor?: PhotoPicker) {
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
          return <CityPicker back={back} />;
        case "credits":
          return <CreditsHead back={back} />;
      }
    },
    // the home screen's notice leads to the settings and the city picker instead of back
    renderError: ({ go, back }, first) =>
      first ? <ScreenError go={go} /> : <ScreenError back={back} />,
  });
}

/** The sources page arrives with the photographs; until then its head leads back. */
function CreditsHead({ back }: { back: () => void }) {
  return (
    <div class="page">
      <PageHead title="الحقوق والمصادر" back={back} />
    </div>
  );
}
