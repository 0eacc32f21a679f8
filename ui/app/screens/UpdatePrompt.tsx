import { useEffect, useRef, useState } from "preact/hooks";
import { formatDigits, type Numerals } from "../../prayer/format";
import { useBridge, useSettings } from "../services/app_services";
import type { UpdateDownloadEvent, UpdateInfo } from "../services/bridge";
import { InterfaceText } from "../../glyphs";

/** The first check waits for the page to settle; later ones run daily, counted from mounting. */
export const UPDATE_FIRST_CHECK_DELAY = 8000;
export const UPDATE_CHECK_INTERVAL = 86_400_000;

export const UPDATE_NOTIFICATION_TITLE = "نورفيا: يتوفر تحديث جديد";
export const updateNotificationBody = (version: string, numerals: Numerals) =>
  `النسخة ${formatDigits(version, numerals)} جاهزة. افتح البرنامج للتحديث.`;

const windowHidden = () => document.visibilityState === "hidden";

type Phase = "ask" | "downloading" | "error";

export const UPDATE_FAILED = "تعذّر التحديث. تأكد من الاتصال بالإنترنت وحاول مرة أخرى.";

/**
 * The core's reason for a failed install when it is meant for the user: a copy it may not
 * replace (a system-wide install, updated by the package manager) is refused in Arabic, before
 * anything is fetched. Every other reason is a diagnostic for the log.
 */
export function refusalText(reason: unknown): string | null {
  return typeof reason === "string" && /^[\u0600-\u06FF]/.test(reason) ? reason : null;
}

/** What the prompt remembers until the program restarts. */
interface PromptMemory {
  dismissed: Set<string>;
  /** Versions already put before the user, by the prompt or a notification. */
  announced: Set<string>;
  downloading: boolean;
}

/** Fraction of the package received; stays 0 while the server gave no length. */
function downloadMeter(onProgress: (fraction: number) => void) {
  let total = 0;
  let received = 0;
  return (step: UpdateDownloadEvent) => {
    if (step.event === "Started") {
      const length = step.data.contentLength;
      total = Number.isFinite(length) && length > 0 ? length : 0;
    } else if (step.event === "Progress") {
      received += step.data.chunkLength;
      if (total !== 0) onProgress(Math.min(1, received / total));
    }
  };
}

/**
 * Offers a newer version over every other overlay, and installs it on request. Checks run
 * while the window is hidden too; an offer found then waits for the window, announced by a
 * notification.
 */
export function UpdatePrompt() {
  const bridge = useBridge();
  const { numerals } = useSettings();
  const [update, setUpdate] = useState<UpdateInfo | null>(null);
  const [phase, setPhase] = useState<Phase>("ask");
  const [progress, setProgress] = useState(0);
  const [refusal, setRefusal] = useState<string | null>(null);
  const memory = useRef<PromptMemory>({
    dismissed: new Set(),
    announced: new Set(),
    downloading: false,
  }).current;
  const installButton = useRef<HTMLButtonElement>(null);
  // read by the checks, which are set up once
  const numeralsNow = useRef(numerals);
  numeralsNow.current = numerals;

  useEffect(() => {
    const check = async () => {
      // a daily check must not turn a running download back into a question
      if (memory.downloading) return;
      try {
        const found = await bridge.checkForUpdate();
        if (!found || memory.dismissed.has(found.version) || memory.downloading) return;
        setUpdate(found);
        setPhase("ask");
        if (memory.announced.has(found.version)) return;
        memory.announced.add(found.version);
        // a shown window has the prompt in front; only a hidden one needs the notification
        if (windowHidden())
          await bridge.showNotification(
            UPDATE_NOTIFICATION_TITLE,
            updateNotificationBody(found.version, numeralsNow.current),
          );
      } catch (error) {
        console.warn("update check failed", error);
      }
    };
    const first = setTimeout(() => void check(), UPDATE_FIRST_CHECK_DELAY);
    const daily = setInterval(() => void check(), UPDATE_CHECK_INTERVAL);
    return () => {
      clearTimeout(first);
      clearInterval(daily);
    };
  }, [bridge]);

  const offered = update !== null;
  useEffect(() => {
    if (offered) installButton.current?.focus();
  }, [offered]);

  const install = async () => {
    if (memory.downloading) return;
    memory.downloading = true;
    setPhase("downloading");
    setProgress(0);
    let unlisten: (() => void) | undefined;
    try {
      unlisten = await bridge.listen("updater-download", downloadMeter(setProgress));
      await bridge.downloadAndInstallUpdate();
      // the new tree is in place; the program ends here and starts again on it
      await bridge.relaunch();
    } catch (error) {
      console.error("update failed", error);
      memory.downloading = false;
      setRefusal(refusalText(error));
      setPhase("error");
    } finally {
      unlisten?.();
    }
  };

  const later = () => {
    if (update) memory.dismissed.add(update.version);
    setUpdate(null);
  };

  if (!update) return null;
  const notes = update.body?.trim() ? update.body : null;
  return (
    <div class="overlay-layer update-layer">
      <div class="update-backdrop">
        <section class="update-card" role="dialog" aria-modal="true" aria-labelledby="update-title">
          <h2 id="update-title">يتوفر تحديث جديد</h2>
          <p class="update-version">نورفيا {formatDigits(update.version, numerals)}</p>
          {notes && <InterfaceText as="p" class="update-notes" text={notes} />}
          {phase === "downloading" ? (
            <InterfaceText
              as="p"
              class="update-progress"
              role="status"
              text={`جارٍ تنزيل التحديث ${formatDigits(Math.round(progress * 100), numerals)}٪ …`}
            />
          ) : (
            <>
              {phase === "error" && (
                <InterfaceText
                  as="p"
                  class="update-error"
                  role="alert"
                  text={refusal ?? UPDATE_FAILED}
                />
              )}
              <div class="update-actions">
                <button
                  ref={installButton}
                  type="button"
                  class="primary-button"
                  onClick={() => void install()}
                >
                  تحديث الآن
                </button>
                <button type="button" class="secondary-button" onClick={later}>
                  <InterfaceText text="لاحقاً" />
                </button>
              </div>
              <InterfaceText
                as="small"
                text="البرنامج سيُغلق ويفتح على النسخة الجديدة، والإعدادات تبقى كما هي."
              />
            </>
          )}
        </section>
      </div>
    </div>
  );
}
