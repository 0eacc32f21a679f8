import { FIVE_PRAYERS } from "../../../prayer/day_times";
import { PRAYER_NAMES } from "../../../prayer/format";
import type { AlertSettings } from "../../models/settings";
import { VOLUME_RANGE } from "../../models/settings_ranges";
import { resolveSoundRef } from "../../models/sound_catalogue";
import { useBridge } from "../../services/app_services";
import { PlayIcon, StopIcon } from "../icons";
import { SoundPicker } from "../SoundPicker";
import { useAdhanPlaying } from "./native_state";
import { Row, Section } from "./rows";
import { useSettingsWriters } from "./settings_writers";

function ignoreFailure(promise: Promise<unknown>): void {
  // the core reports a missing sound itself; nothing to show here
  promise.catch(() => {});
}

export function SoundSection({ alerts, volume }: { alerts: AlertSettings; volume: number }) {
  const { update, setAlerts } = useSettingsWriters();
  const bridge = useBridge();
  const playing = useAdhanPlaying(bridge);
  return (
    <Section title="الصوت">
      {FIVE_PRAYERS.map((prayer) => (
        <Row key={prayer} label={`صوت أذان ${PRAYER_NAMES[prayer]}`} wide list>
          <SoundPicker
            label={`صوت أذان ${PRAYER_NAMES[prayer]}`}
            value={alerts.adhanSounds[prayer]}
            fajr={prayer === "fajr"}
            onChange={(choice) =>
              setAlerts({ adhanSounds: { ...alerts.adhanSounds, [prayer]: choice } })
            }
          />
        </Row>
      ))}
      <Row label="مستوى الصوت">
        <input
          type="range"
          min={String(VOLUME_RANGE.min)}
          max={String(VOLUME_RANGE.max)}
          step={String(VOLUME_RANGE.step)}
          value={volume}
          onInput={(e) => update({ volume: Number(e.currentTarget.value) })}
        />
      </Row>
      <div class="row row-controls preview-buttons">
        {playing ? (
          <button
            type="button"
            class="secondary-button"
            onClick={() => ignoreFailure(bridge.stopAdhan())}
          >
            <StopIcon size={16} />
            {" إيقاف"}
          </button>
        ) : (
          <>
            <button
              type="button"
              class="primary-button"
              onClick={() =>
                ignoreFailure(bridge.playAdhan(resolveSoundRef(alerts.adhanSounds.dhuhr, "full")))
              }
            >
              <PlayIcon size={16} />
              {" تجربة الأذان"}
            </button>
            <button
              type="button"
              class="secondary-button"
              onClick={() =>
                ignoreFailure(
                  bridge.playAdhan(
                    resolveSoundRef(alerts.shortSound ?? alerts.adhanSounds.dhuhr, "short"),
                  ),
                )
              }
            >
              <PlayIcon size={16} />
              {" تجربة المختصر"}
            </button>
          </>
        )}
      </div>
    </Section>
  );
}
