import { isQuietToday, quietTodayChange } from "../models/quiet_day";
import { useSettings, useSettingsStore } from "../services/app_services";

/**
 * «إسكات أذان اليوم» on the home screen, or, on a quiet day, what it means and the way back.
 * `now` is the home screen's clock, so the line goes at the city's midnight with the date.
 */
export function QuietDay({ now }: { now: number }) {
  const settings = useSettings();
  const store = useSettingsStore();
  if (!settings.location) return null;
  if (isQuietToday(settings, now)) {
    return (
      <div class="home-links quiet-day" role="status">
        <span class="quiet-day-note">أذان اليوم صامت: إشعار فقط حتى منتصف الليل</span>
        <button type="button" onClick={() => store.set({ quietDay: null })}>
          إلغاء الإسكات
        </button>
      </div>
    );
  }
  return (
    <div class="home-links quiet-day">
      <button type="button" onClick={() => store.set((s) => quietTodayChange(s, Date.now()))}>
        إسكات أذان اليوم
      </button>
    </div>
  );
}
