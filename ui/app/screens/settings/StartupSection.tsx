import type { Settings } from "../../models/settings";
import { useBridge } from "../../services/app_services";
import { trayPlacePhrase } from "../../services/bridge";
import { useAutostart } from "./native_state";
import { CheckRow, Section } from "./rows";
import { useSettingsWriters } from "./settings_writers";

// The row names the system the program starts with; a Linux desktop is not "Windows".
function systemName(onMac: boolean): string {
  if (onMac) return "الماك";
  return /windows/i.test(navigator.userAgent) ? "ويندوز" : "النظام";
}

/** Starting with the system and coming up at the adhan, then how to quit from the tray. */
export function StartupSection({ settings }: { settings: Settings }) {
  const { update } = useSettingsWriters();
  const [autostartOn, setAutostart] = useAutostart(useBridge(), settings.autostart);
  const onMac = /mac/i.test(navigator.userAgent);
  return (
    <>
      <Section title="التشغيل">
        <CheckRow
          label={"التشغيل تلقائياً مع " + systemName(onMac)}
          hint={"يبدأ مخفياً " + trayPlacePhrase()}
          checked={autostartOn}
          onChange={(autostart) => {
            setAutostart(autostart);
            update({ autostart });
          }}
        />
        <CheckRow
          label="إظهار النافذة عند الأذان"
          hint="فوق كل البرامج، مع زر «إيقاف الأذان»"
          checked={settings.showWindowOnAdhan}
          onChange={(showWindowOnAdhan) => update({ showWindowOnAdhan })}
        />
      </Section>
      <p class="section-hint">
        {onMac
          ? "زر الإغلاق يخفي النافذة فقط؛ البرنامج يبقى يعمل في شريط القوائم أعلى الشاشة. للخروج: اضغط على الأيقونة هناك بالزر الأيمن ← خروج."
          : "زر الإغلاق (×) يخفي النافذة فقط؛ البرنامج يبقى يعمل بجانب الساعة. للخروج: انقر على الأيقونة بالزر الأيمن ← خروج."}
      </p>
    </>
  );
}
