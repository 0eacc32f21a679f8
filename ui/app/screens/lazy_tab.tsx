// A tab whose code is fetched the first time it is brought to the front, so the program's start
// evaluates only the first screen's code. Once fetched, the tab is made and stays, with its state.
import type { FunctionComponent } from "preact";
import { useEffect, useState } from "preact/hooks";
import type { FrameTab, TabPage } from "./frame_tab";

export interface LazyTabEntry {
  id: string;
  label: string;
  icon: FunctionComponent<{ size?: number }>;
  firstPage: string;
  /** Fetches the tab's module and makes the tab; called once, at the first opening. */
  load: () => Promise<FrameTab>;
}

export function lazyTab({ load, ...entry }: LazyTabEntry): FrameTab {
  let made: Promise<FrameTab> | undefined;
  let tab: FrameTab | undefined;
  const make = () =>
    (made ??= load().then((loaded) => {
      tab = loaded;
      return loaded;
    }));
  return {
    ...entry,
    renderPage: (page, at) => <LazyTabPage page={page} at={at} made={() => tab} make={make} />,
    renderError: (at, first) => tab?.renderError?.(at, first),
  };
}

interface LazyTabPageProps {
  page: string;
  at: TabPage<string>;
  made: () => FrameTab | undefined;
  make: () => Promise<FrameTab>;
}

function LazyTabPage({ page, at, made, make }: LazyTabPageProps) {
  const [, setLoaded] = useState(0);
  const [error, setError] = useState<unknown>(null);
  const wanted = at.tabVisible || made() !== undefined;
  useEffect(() => {
    if (!wanted || made()) return;
    let open = true;
    make().then(
      () => open && setLoaded((n) => n + 1),
      (failed: unknown) => open && setError(failed),
    );
    return () => {
      open = false;
    };
  }, [wanted]);
  // a module that cannot be fetched fails like a page that cannot be drawn
  // eslint-disable-next-line @typescript-eslint/only-throw-error -- whatever the import rejected with
  if (error) throw error;
  const tab = made();
  return tab ? <>{tab.renderPage(page, at)}</> : <div class="page" aria-busy={wanted} />;
}
