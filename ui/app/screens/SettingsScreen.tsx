// The settings page: one section per part of the settings record, each writing its fields at once.
import { useSettings } from "../services/app_services";
import { PageHead } from "./PageHead";
import type { PrayerPage } from "./prayer_pages";
import { AlertsSection } from "./settings/AlertsSection";
import { CalculationSection } from "./settings/CalculationSection";
import { CitySection } from "./settings/CitySection";
import { DisplaySection } from "./settings/DisplaySection";
import { SoundSection } from "./settings/SoundSection";
import { StartupSection } from "./settings/StartupSection";

export interface SettingsScreenProps {
  back: () => void;
  go: (page: PrayerPage) => void;
  /** whether this build packages photographs; without them the background switch is left out */
  hasPhotos: boolean;
}

export function SettingsScreen({ back, go, hasPhotos }: SettingsScreenProps) {
  const s = useSettings();
  return (
    <div class="page settings">
      <PageHead title="الإعدادات" back={back} />
      <CitySection location={s.location} pick={() => go("city")} />
      <AlertsSection alerts={s.alerts} numerals={s.numerals} />
      <SoundSection alerts={s.alerts} volume={s.volume} />
      <StartupSection settings={s} />
      <CalculationSection settings={s} />
      <DisplaySection settings={s} hasPhotos={hasPhotos} openCredits={() => go("credits")} />
    </div>
  );
}
