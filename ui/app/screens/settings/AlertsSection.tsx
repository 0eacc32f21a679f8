import { FIVE_PRAYERS } from "../../../prayer/day_times";
import { countPhrase, MINUTES } from "../../../prayer/counted";
import { formatDigits, PRAYER_NAMES, type Numerals } from "../../../prayer/format";
import type { AlertSettings, PrayerMode } from "../../models/settings";
import { REMINDER_CHOICES } from "../../models/settings_ranges";
import { ListBox as Choice } from "../ListBox";
import { CheckRow, Section } from "./rows";
import { useSettingsWriters } from "./settings_writers";

export const MODE_CHOICES: ReadonlyArray<{ value: PrayerMode; label: string }> = [
  { value: "adhan", label: "أذان كامل" },
  { value: "short", label: "أذان مختصر (التكبيرات)" },
  { value: "notification", label: "إشعار فقط" },
  { value: "off", label: "بدون" },
];

export function reminderLabel(minutes: number, numerals: Numerals): string {
  return minutes === 0 ? "بدون تنبيه قبلها" : `قبلها ${formatDigits(minutes, numerals)} د`;
}

/** How long after its prayer an adhkar reminder comes; the alarm builder uses the same delay. */
const ADHKAR_REMINDER_MINUTES = 20;

export function AlertsSection({ alerts, numerals }: { alerts: AlertSettings; numerals: Numerals }) {
  const { setAlerts, setPrayerAlert } = useSettingsWriters();
  const reminderOptions = REMINDER_CHOICES.map((n) => ({
    value: String(n),
    label: reminderLabel(n, numerals),
  }));
  return (
    <Section title="الأذان والتنبيهات">
      <CheckRow
        label="تفعيل التنبيهات"
        checked={alerts.enabled}
        onChange={(enabled) => setAlerts({ enabled })}
      />
      {FIVE_PRAYERS.map((prayer) => {
        const name = PRAYER_NAMES[prayer];
        const alert = alerts.prayers[prayer];
        return (
          <div class="row" key={prayer}>
            <span>{name}</span>
            <span class="row-controls">
              <Choice
                label={`${name}: تنبيه قبل الصلاة`}
                title="تنبيه قبل الصلاة"
                value={String(alert.reminderMinutes ?? 0)}
                options={reminderOptions}
                onChange={(v) => setPrayerAlert(prayer, { reminderMinutes: Number(v) })}
              />
              <Choice
                label={`${name}: نوع التنبيه`}
                value={alert.mode}
                options={MODE_CHOICES}
                onChange={(mode) => setPrayerAlert(prayer, { mode })}
              />
            </span>
          </div>
        );
      })}
      <CheckRow
        label="إشعار عند الشروق"
        checked={alerts.sunrise}
        onChange={(sunrise) => setAlerts({ sunrise })}
      />
      <CheckRow
        label="تذكير بأذكار الصباح"
        hint={`بعد الفجر بـ${countPhrase(ADHKAR_REMINDER_MINUTES, MINUTES, numerals)}`}
        checked={alerts.azkarMorning}
        onChange={(azkarMorning) => setAlerts({ azkarMorning })}
      />
      <CheckRow
        label="تذكير بأذكار المساء"
        hint={`بعد العصر بـ${countPhrase(ADHKAR_REMINDER_MINUTES, MINUTES, numerals)}`}
        checked={alerts.azkarEvening}
        onChange={(azkarEvening) => setAlerts({ azkarEvening })}
      />
    </Section>
  );
}
