// What the page does before its first frame, in this order: fonts, the sync with the core,
// the notification permission (not awaited), then the frame. Settings are already loaded by
// the time this module's imports have run.
import { requestNotificationPermission } from "./bridge";
import { loadFonts } from "./fonts";
import { startBackgroundSync } from "./sync";

export async function startInterface(
  drawFrame: () => void,
  registerFonts: () => Promise<unknown> = loadFonts,
): Promise<void> {
  await registerFonts();
  startBackgroundSync();
  void requestNotificationPermission();
  drawFrame();
}
