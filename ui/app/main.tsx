import { render } from "preact";
import "../assets/style.css";
import { ServicesProvider, type AppServices } from "./services/app_services";
import { AppFrame } from "./screens/AppFrame";
import { UpdatePrompt } from "./screens/UpdatePrompt";
import { appTabs } from "./screens/tabs";
import { createBridge } from "./services/bridge";
import { createSettingsStore } from "./models/settings";
import { startInterface } from "./services/startup";
import { createSyncStore } from "./models/sync_state";
import { packagedPhotographs } from "../credits/packaged_photos";
import { storeHomeSnapshot } from "./services/home_snapshot";

declare global {
  interface Window {
    /** Set by public/assets/home_snapshot.js when it may paint the last start's home screen. */
    __noorviaHomeSnapshot?: {
      drawn: boolean;
      marked: boolean;
      painted: Promise<void>;
    };
  }
}

/** Read by the start-up benchmark: the first frame painted with the home screen in it. */
export const FIRST_FRAME_MARK = "noorvia:first-frame";

// The page's steps before that frame, as performance marks: the program prints them with its own
// when start-up timing is on (core/host/startup_probe.cpp). A mark costs microseconds.
performance.mark("noorvia:modules-evaluated");

// With the last start's home screen being painted (public/assets/home_snapshot.js), the rest
// waits for that frame: reading the settings makes the first Intl object, slow on its first use.
const snapshot = window.__noorviaHomeSnapshot;
await snapshot?.painted;

// the host injects its object before any page script runs; an ordinary browser has none
const services: AppServices = {
  bridge: createBridge(window.__noorviaHost),
  settings: createSettingsStore(),
  sync: createSyncStore(),
};
performance.mark("noorvia:settings-read");

void startInterface(services, () => {
  performance.mark("noorvia:fonts-loaded");
  const root = document.getElementById("root")!;
  // the early screen gives way to this one within the same task, so no frame shows neither
  if (snapshot?.drawn) root.replaceChildren();
  render(
    <ServicesProvider value={services}>
      <AppFrame
        tabs={appTabs(services.bridge, packagedPhotographs())}
        updateOverlay={<UpdatePrompt />}
      />
    </ServicesProvider>,
    root,
  );
  performance.mark("noorvia:frame-rendered");
  // the callback of the next frame runs once the frame with the home screen has been painted
  requestAnimationFrame(() =>
    requestAnimationFrame(() => {
      if (!snapshot?.marked) {
        performance.mark(FIRST_FRAME_MARK);
        console.info(`${FIRST_FRAME_MARK} ${Date.now()}`);
      }
      if (snapshot) snapshot.marked = true;
      storeHomeSnapshot(root, services.settings.get());
    }),
  );
});
