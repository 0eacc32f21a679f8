// A screen that throws while drawing must not take the window with it: the frame, the tab bar
// and the other pages stay usable, and the failed screen offers a way on.
import { Component, type ComponentChildren } from "preact";
import type { PrayerPage } from "./prayer_pages";
import { PageHead } from "./PageHead";
import { InterfaceText } from "../../glyphs";

interface BoundaryProps {
  /** Drawn in place of the screen while it cannot be drawn. */
  fallback: ComponentChildren;
  /** The screen is tried again whenever this changes (a new settings record, say). */
  retryKey?: unknown;
  children: ComponentChildren;
}

export class ScreenBoundary extends Component<BoundaryProps, { failed: boolean }> {
  override state = { failed: false };

  static override getDerivedStateFromError() {
    return { failed: true };
  }

  override componentDidCatch(error: unknown) {
    console.error("screen failed", error);
  }

  override componentDidUpdate(previous: BoundaryProps) {
    if (this.state.failed && previous.retryKey !== this.props.retryKey) {
      this.setState({ failed: false });
    }
  }

  override render() {
    return this.state.failed ? this.props.fallback : this.props.children;
  }
}

export interface ScreenErrorProps {
  /** A page above the first one leads back. */
  back?: () => void;
  /** The first page of the prayer tab leads to the settings and the city picker instead. */
  go?: (page: PrayerPage) => void;
}

export function ScreenError({ back, go }: ScreenErrorProps) {
  return (
    <div class="page">
      {back && <PageHead title="نورفيا" back={back} />}
      <section class="first-run" role="alert">
        <InterfaceText as="strong" text="تعذّر عرض هذه الصفحة" />
        <p>بقية البرنامج يعمل، والتنبيهات مستمرة.</p>
        {go && (
          <div class="error-actions">
            <button type="button" class="primary-button" onClick={() => go("settings")}>
              فتح الإعدادات
            </button>
            <button type="button" class="secondary-button" onClick={() => go("city")}>
              اختيار المدينة
            </button>
          </div>
        )}
      </section>
    </div>
  );
}
