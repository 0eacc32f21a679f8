import type { Settings } from "../../models/settings";
import { ChevronIcon } from "../icons";
import { CheckRow, ChoiceRow, Section } from "./rows";
import { useSettingsWriters } from "./settings_writers";

export function DisplaySection(props: {
  settings: Settings;
  /** whether this build packages photographs; without them the background switch is left out */
  hasPhotos: boolean;
  openCredits: () => void;
}) {
  const { settings, hasPhotos, openCredits } = props;
  const { update } = useSettingsWriters();
  return (
    <Section title="العرض">
      <ChoiceRow
        label="الأرقام"
        value={settings.numerals}
        options={[
          { value: "arab", label: "١٢٣" },
          { value: "latn", label: "123" },
        ]}
        onChange={(value) => update({ numerals: value })}
      />
      <ChoiceRow
        label="نظام الساعة"
        value={settings.clock}
        options={[
          { value: "12h", label: "١٢ ساعة" },
          { value: "24h", label: "٢٤ ساعة" },
        ]}
        onChange={(clock) => update({ clock })}
      />
      {hasPhotos && (
        <CheckRow
          label="صور المساجد في الخلفية"
          checked={settings.showPhotos}
          onChange={(showPhotos) => update({ showPhotos })}
        />
      )}
      <CheckRow
        label="منتصف الليل والثلث الأخير تحت المواقيت"
        checked={settings.showNightTimes}
        onChange={(showNightTimes) => update({ showNightTimes })}
      />
      <button type="button" class="row" onClick={openCredits}>
        <span>الحقوق والمصادر</span>
        <ChevronIcon size={16} />
      </button>
    </Section>
  );
}
