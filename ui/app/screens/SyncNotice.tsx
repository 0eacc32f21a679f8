import { useState } from "preact/hooks";
import type { SyncRefusal } from "../models/sync_state";
import { useServices } from "../services/app_services";
import { useStore } from "../services/use_store";
import { InterfaceText } from "../../glyphs";

const WHY: Record<SyncRefusal, string> = {
  unreadable: "لم يستطع نورفيا قراءة المواقيت التي أُرسلت إليه",
  busy: "كان نورفيا مشغولًا بطلبات كثيرة فلم يستلم المواقيت",
  unanswered: "لم تصل المواقيت إلى نورفيا",
};

export const syncNoticeText = (refusal: SyncRefusal): string =>
  `الأذان غير مجدول: ${WHY[refusal]}. سيُعيد نورفيا المحاولة تلقائيًا.`;

/**
 * Tells the user, at the head of the home screen, that the core holds no schedule and why.
 * Once per run of refusals: closed, it comes back only after a sync has gone through and a
 * later one is refused again.
 */
export function SyncNotice() {
  const { refusal, episode } = useStore(useServices().sync);
  const [closedEpisode, setClosedEpisode] = useState<number | null>(null);
  if (!refusal || closedEpisode === episode) return null;
  return (
    <div class="storage-notices storage-notices--page sync-notice" role="alert">
      <p class="storage-notice">
        <InterfaceText as="span" text={syncNoticeText(refusal)} />
        <button type="button" aria-label="إغلاق" onClick={() => setClosedEpisode(episode)}>
          ×
        </button>
      </p>
    </div>
  );
}
