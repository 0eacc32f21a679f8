// What the page does before its first frame, in this order: fonts, the sync with the core,
// the notification permission (not awaited), then the frame.
import type { AppServices } from "./app_services";
import { loadFonts } from "./fonts";
import { startBackgroundSync } from "./sync";

export async function startInterface(
  services: AppServices,
  drawFrame: () => void,
  registerFonts: () => Promise<unknown> = loadFonts,
): Promise<void> {
  await registerFonts();
  startBackgroundSync(services);
  void services.bridge.requestNotificationPermission();
  drawFrame();
}
