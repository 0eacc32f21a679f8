// The tray tooltip is the program's face while the window is hidden, so it follows the clock on
// its own, whatever page the window shows: every second while the page is visible, and at the
// start of each minute while hidden (its text names hours and minutes only).
import type { AppServices } from "./app_services";
import { createHomeClock, delayPastNext } from "../models/home_model";
import { trayTooltipText } from "../models/schedule";

const SECOND_MS = 1000;
const MINUTE_MS = 60_000;

const pageHidden = () => globalThis.document?.visibilityState === "hidden";

/** Starts the tooltip's clock, once, with the background sync; gives the function that stops it. */
export function startTrayTooltip({ bridge, settings }: AppServices): () => void {
  const clock = createHomeClock();
  let shown: string | null = null;
  let timer: ReturnType<typeof setTimeout> | undefined;

  const refresh = () => {
    const now = Date.now();
    const s = settings.get();
    const text = trayTooltipText(s.location ? clock(now, s).status.next : undefined, s, now);
    if (text === shown) return;
    shown = text;
    bridge.setTrayTooltip(text).catch(() => {
      // tried again at the next wake
      if (shown === text) shown = null;
    });
  };

  // Aligned to the second or the minute, so the text changes with the clock. A wake that comes
  // a little early finds the same text and is followed at once by the right one.
  const wake = () => {
    clearTimeout(timer);
    refresh();
    const period = pageHidden() ? MINUTE_MS : SECOND_MS;
    timer = setTimeout(wake, delayPastNext(Date.now(), period));
  };

  globalThis.document?.addEventListener("visibilitychange", wake);
  const unsubscribe = settings.subscribe(refresh);
  wake();
  return () => {
    clearTimeout(timer);
    globalThis.document?.removeEventListener("visibilitychange", wake);
    unsubscribe();
  };
}
