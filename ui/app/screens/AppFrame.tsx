import type { ComponentChildren, FunctionComponent } from "preact";
import { useState } from "preact/hooks";
import { AdhkarTab } from "../../adhkar/AdhkarTab";
import { AdhanOverlay } from "./AdhanOverlay";
import { CityPicker } from "./CityPicker";
import { HomeScreen, type PhotoPicker } from "./HomeScreen";
import { BeadsIcon, BookIcon, ClockIcon } from "./icons";
import { PageHead } from "./PageHead";
import type { PrayerPage } from "./prayer_pages";
import { QuranTab } from "../../quran/QuranTab";
import { ScreenBoundary, ScreenError } from "./ScreenBoundary";
import { SettingsScreen } from "./SettingsScreen";
import { useSettings } from "../services/app_services";

export type TabId = "times" | "quran" | "azkar";

export const TABS: ReadonlyArray<{
  id: TabId;
  label: string;
  icon: FunctionComponent<{ size?: number }>;
}> = [
  { id: "times", label: "المواقيت", icon: ClockIcon },
  { id: "quran", label: "المصحف", icon: BookIcon },
  { id: "azkar", label: "الأذكار", icon: BeadsIcon },
];

export interface AppFrameProps {
  photoFor?: PhotoPicker;
  /** Drawn above everything, the adhan overlay included. */
  updateOverlay?: ComponentChildren;
}

export function AppFrame({ photoFor, updateOverlay }: AppFrameProps) {
  const [tab, setTab] = useState<TabId>("times");
  const [stack, setStack] = useState<PrayerPage[]>(["home"]);
  const go = (page: PrayerPage) => setStack((pages) => [...pages, page]);
  const back = () => setStack((pages) => (pages.length > 1 ? pages.slice(0, -1) : pages));
  // a screen that failed is tried again after the next settings change
  const settings = useSettings();

  const renderPage = (page: PrayerPage, onTop: boolean) => {
    switch (page) {
      case "home":
        return (
          <HomeScreen go={go} shown={onTop} tabVisible={tab === "times"} photoFor={photoFor} />
        );
      case "settings":
        return <SettingsScreen back={back} go={go} />;
      case "city":
        return <CityPicker back={back} />;
      case "credits":
        return <CreditsHead back={back} />;
    }
  };

  return (
    <div class="app">
      <div class="tab-panels">
        {TABS.map(({ id }) => (
          // every tab stays mounted so it keeps its state while another is in front
          <div
            key={id}
            id={`panel-${id}`}
            class="tab-panel"
            role="tabpanel"
            aria-labelledby={`tab-${id}`}
            hidden={tab !== id}
          >
            {id === "times" &&
              stack.map((page, index) => (
                <div
                  key={`${index}-${page}`}
                  class="stack-page"
                  hidden={index !== stack.length - 1}
                >
                  <ScreenBoundary
                    retryKey={settings}
                    fallback={index === 0 ? <ScreenError go={go} /> : <ScreenError back={back} />}
                  >
                    {renderPage(page, index === stack.length - 1)}
                  </ScreenBoundary>
                </div>
              ))}
            {id === "quran" && (
              <ScreenBoundary retryKey={settings} fallback={<ScreenError />}>
                <QuranTab active={tab === "quran"} />
              </ScreenBoundary>
            )}
            {id === "azkar" && (
              <ScreenBoundary retryKey={settings} fallback={<ScreenError />}>
                <AdhkarTab />
              </ScreenBoundary>
            )}
          </div>
        ))}
      </div>
      <nav class="tab-bar" role="tablist">
        {TABS.map(({ id, label, icon: Icon }) => (
          <button
            key={id}
            id={`tab-${id}`}
            type="button"
            role="tab"
            aria-selected={tab === id}
            aria-controls={`panel-${id}`}
            onClick={() => setTab(id)}
          >
            <Icon size={22} />
            <span>{label}</span>
          </button>
        ))}
      </nav>
      <ScreenBoundary retryKey={settings} fallback={null}>
        <AdhanOverlay />
      </ScreenBoundary>
      {updateOverlay}
    </div>
  );
}

/** The sources page arrives with the photographs; until then its head leads back. */
function CreditsHead({ back }: { back: () => void }) {
  return (
    <div class="page">
      <PageHead title="الحقوق والمصادر" back={back} />
    </div>
  );
}
