import { useEffect, useRef, useState } from "preact/hooks";
import { useBridge, useBridgeEvent } from "../services/app_services";
import type { Alarm } from "../services/bridge";

/**
 * Covers the window while an alarm's adhan plays; `onAdhan` runs as one begins. Previews from
 * the settings page play without an "adhan" event, so they never show it.
 */
export function AdhanOverlay({ onAdhan }: { onAdhan?: () => void }) {
  const [alarm, setAlarm] = useState<Alarm | null>(null);
  const [playing, setPlaying] = useState(false);
  const stopButton = useRef<HTMLButtonElement>(null);
  const bridge = useBridge();
  const requestStop = () =>
    bridge.stopAdhan().catch((error: unknown) => console.error("stop_adhan failed", error));

  useBridgeEvent("adhan", (next) => {
    setAlarm(next);
    onAdhan?.();
  });
  useBridgeEvent("adhan-state", (on) => {
    setPlaying(on === true);
    if (on !== true) {
      setAlarm(null);
      bridge
        .releaseAlwaysOnTop()
        .catch((error: unknown) => console.error("release_always_on_top failed", error));
    }
  });

  useEffect(() => {
    if (!playing) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape") void requestStop();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [playing]);

  const shown = alarm !== null && playing;
  useEffect(() => {
    if (shown) stopButton.current?.focus();
  }, [shown]);

  if (!shown) return null;
  return (
    <div
      class="overlay-layer adhan-overlay"
      role="alertdialog"
      aria-modal="true"
      aria-labelledby="adhan-title"
      aria-describedby="adhan-body"
    >
      <div class="crescent" aria-hidden="true">
        ☾
      </div>
      <h2 id="adhan-title">{alarm.title}</h2>
      <p id="adhan-body">{alarm.body}</p>
      <button ref={stopButton} class="primary-button stop-adhan" onClick={() => void requestStop()}>
        إيقاف الأذان
      </button>
      <small>أو اضغط Esc</small>
    </div>
  );
}
