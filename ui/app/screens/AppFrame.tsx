import type { ComponentChildren } from "preact";
import { useState } from "preact/hooks";
import { useSettings, useSettingsStore } from "../services/app_services";
import { AdhanOverlay } from "./AdhanOverlay";
import type { FrameTab, TabPage } from "./frame_tab";
import { ScreenBoundary, ScreenError } from "./ScreenBoundary";
import { SETTINGS_STORAGE_TEXTS, StorageNotice } from "./StorageNotice";

export interface AppFrameProps {
  /** In tab-bar order; the first is in front at start. */
  tabs: readonly FrameTab[];
  /** Drawn above everything, the adhan overlay included. */
  updateOverlay?: ComponentChildren;
}

export function AppFrame({ tabs, updateOverlay }: AppFrameProps) {
  const [front, setFront] = useState(tabs[0].id);
  const [stacks, setStacks] = useState<Record<string, string[]>>(() =>
    Object.fromEntries(tabs.map((tab) => [tab.id, [tab.firstPage]])),
  );
  // a screen that failed is tried again after the next settings change
  const settings = useSettings();
  const settingsStore = useSettingsStore();

  const pushPage = (id: string, page: string) =>
    setStacks((all) => ({ ...all, [id]: [...all[id], page] }));
  const popPage = (id: string) =>
    setStacks((all) => (all[id].length > 1 ? { ...all, [id]: all[id].slice(0, -1) } : all));
  // An adhan brings the first tab's first page (the day's times) to the front, wherever the
  // user left the window.
  const showFirstPage = () => {
    const [first] = tabs;
    setFront(first.id);
    setStacks((all) => ({ ...all, [first.id]: [first.firstPage] }));
  };

  return (
    <div class="app">
      <div class="tab-panels">
        {tabs.map((tab) => {
          const stack = stacks[tab.id];
          return (
            // every tab stays mounted so it keeps its state while another is in front
            <div
              key={tab.id}
              id={`panel-${tab.id}`}
              class="tab-panel"
              role="tabpanel"
              aria-labelledby={`tab-${tab.id}`}
              hidden={front !== tab.id}
            >
              {stack.map((page, index) => {
                const onTop = index === stack.length - 1;
                const at: TabPage<string> = {
                  go: (next) => pushPage(tab.id, next),
                  back: () => popPage(tab.id),
                  onTop,
                  tabVisible: front === tab.id,
                };
                const fallback = tab.renderError?.(at, index === 0) ?? (
                  <ScreenError back={index === 0 ? undefined : at.back} />
                );
                return (
                  <div key={`${index}-${page}`} class="stack-page" hidden={!onTop}>
                    <ScreenBoundary retryKey={settings} fallback={fallback}>
                      <DrawnPage draw={() => tab.renderPage(page, at)} />
                    </ScreenBoundary>
                  </div>
                );
              })}
            </div>
          );
        })}
      </div>
      <nav class="tab-bar" role="tablist">
        {tabs.map(({ id, label, icon: Icon }) => (
          <button
            key={id}
            id={`tab-${id}`}
            type="button"
            role="tab"
            aria-selected={front === id}
            aria-controls={`panel-${id}`}
            onClick={() => setFront(id)}
          >
            <Icon size={22} />
            <span>{label}</span>
          </button>
        ))}
      </nav>
      <ScreenBoundary retryKey={settings} fallback={null}>
        <StorageNotice
          health={settingsStore.health}
          texts={SETTINGS_STORAGE_TEXTS}
          placement="frame"
        />
      </ScreenBoundary>
      <ScreenBoundary retryKey={settings} fallback={null}>
        <AdhanOverlay onAdhan={showFirstPage} />
      </ScreenBoundary>
      {updateOverlay}
    </div>
  );
}

/** Draws a tab's page inside its boundary, so a tab whose drawing throws is caught too. */
function DrawnPage({ draw }: { draw: () => ComponentChildren }) {
  return <>{draw()}</>;
}
