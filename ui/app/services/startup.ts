// What the page does at start, in this order: fonts, the frame, then, once that frame is on
// screen, the sync with the core and the notification permission (not awaited). The sync's first
// round (the tray tooltip's clock, the first bridge calls) would otherwise hold the frame back.
import type { AppServices } from "./app_services";
import { loadFonts } from "./fonts";
import { startBackgroundSync } from "./sync";

/**
 * Resolves once the frame drawn last has been painted, or at once on a page out of sight (a start
 * hidden in the tray), which paints nothing; a page that goes out of sight meanwhile resolves then.
 */
export function afterFirstPaint(doc: Document | undefined = globalThis.document): Promise<void> {
  return new Promise((resolve) => {
    if (!doc || doc.visibilityState === "hidden") return resolve();
    const done = () => {
      doc.removeEventListener("visibilitychange", done);
      resolve();
    };
    doc.addEventListener("visibilitychange", done);
    requestAnimationFrame(() => requestAnimationFrame(done));
  });
}

export async function startInterface(
  services: AppServices,
  drawFrame: () => void,
  registerFonts: () => Promise<unknown> = loadFonts,
  painted: () => Promise<void> = afterFirstPaint,
): Promise<void> {
  await registerFonts();
  drawFrame();
  await painted();
  startBackgroundSync(services);
  void services.bridge.requestNotificationPermission();
}
