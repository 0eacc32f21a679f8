import { useEffect, useState } from "preact/hooks";
import { useSettingsStore } from "../services/app_services";
import { useStore } from "../services/use_store";

export const UNSAVED_TEXT =
  "تعذّر حفظ الإعدادات على هذا الجهاز، فتغييراتك سارية حتى إغلاق نورفيا فقط.";
export const SET_ASIDE_TEXT =
  "تعذّرت قراءة إعداداتك المحفوظة، فحُفظت نسخة منها جانبًا وبدأ نورفيا بالإعدادات الافتراضية.";

// "showing" until a save goes through again or the user closes it; then never again this run
type Phase = "waiting" | "showing" | "done";

/** Tells the user, once per run and without blocking anything, what storage did not keep. */
export function StorageNotice() {
  const health = useStore(useSettingsStore().health);
  const [unsaved, setUnsaved] = useState<Phase>("waiting");
  const [setAsideClosed, setSetAsideClosed] = useState(false);

  useEffect(() => {
    if (health.unsaved && unsaved === "waiting") setUnsaved("showing");
    if (!health.unsaved && unsaved === "showing") setUnsaved("done");
  }, [health.unsaved, unsaved]);

  const notices = [
    health.setAsideAs !== null &&
      !setAsideClosed && { text: SET_ASIDE_TEXT, close: () => setSetAsideClosed(true) },
    health.unsaved && unsaved !== "done" && { text: UNSAVED_TEXT, close: () => setUnsaved("done") },
  ].filter((notice) => notice !== false);

  return (
    <div class="storage-notices" role="status">
      {notices.map(({ text, close }) => (
        <p key={text} class="storage-notice">
          <span>{text}</span>
          <button type="button" aria-label="إغلاق" onClick={close}>
            ×
          </button>
        </p>
      ))}
    </div>
  );
}
