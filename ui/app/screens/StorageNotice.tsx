import { useEffect, useState } from "preact/hooks";
import type { StorageHealth, Store } from "../models/store";
import { useStore } from "../services/use_store";
import { InterfaceText } from "../../glyphs";

/** What to tell the user about one stored record. */
export interface StorageTexts {
  /** A save was refused: changes live until the program closes. */
  unsaved: string;
  /** The stored record could not be read: a copy was kept aside and defaults were used. */
  setAside: string;
}

export const SETTINGS_STORAGE_TEXTS: StorageTexts = {
  unsaved: "تعذّر حفظ الإعدادات على هذا الجهاز، فتغييراتك سارية حتى إغلاق نورفيا فقط.",
  setAside:
    "تعذّرت قراءة إعداداتك المحفوظة، فحُفظت نسخة منها جانبًا وبدأ نورفيا بالإعدادات الافتراضية.",
};

// "showing" until a save goes through again or the user closes it; then never again this run
type Phase = "waiting" | "showing" | "done";

interface StorageNoticeProps {
  health: Store<StorageHealth>;
  texts: StorageTexts;
  /** Over the whole frame (the settings), or at the head of the page that owns the record. */
  placement: "frame" | "page";
}

/** Tells the user, once per run and without blocking anything, what storage did not keep. */
export function StorageNotice({ health: healthStore, texts, placement }: StorageNoticeProps) {
  const health = useStore(healthStore);
  const [unsaved, setUnsaved] = useState<Phase>("waiting");
  const [setAsideClosed, setSetAsideClosed] = useState(false);

  useEffect(() => {
    if (health.unsaved && unsaved === "waiting") setUnsaved("showing");
    if (!health.unsaved && unsaved === "showing") setUnsaved("done");
  }, [health.unsaved, unsaved]);

  const notices = [
    health.setAsideAs !== null &&
      !setAsideClosed && { text: texts.setAside, close: () => setSetAsideClosed(true) },
    health.unsaved &&
      unsaved !== "done" && { text: texts.unsaved, close: () => setUnsaved("done") },
  ].filter((notice) => notice !== false);
  if (notices.length === 0 && placement === "page") return null;

  return (
    <div class={`storage-notices storage-notices--${placement}`} role="status">
      {notices.map(({ text, close }) => (
        <p key={text} class="storage-notice">
          <InterfaceText as="span" text={text} />
          <button type="button" aria-label="إغلاق" onClick={close}>
            ×
          </button>
        </p>
      ))}
    </div>
  );
}
