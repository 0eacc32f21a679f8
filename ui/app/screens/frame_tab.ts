// What a tab brings to the frame: its place in the tab bar and the pages of its stack.
import type { ComponentChildren, FunctionComponent } from "preact";

/** How a page of a tab's stack is drawn and moves on. */
export interface TabPage<P extends string> {
  /** Pushes a page on this tab's stack. */
  go: (page: P) => void;
  /** Pops back to the page below; the first page stays. */
  back: () => void;
  /** False while another page of this tab lies on top. */
  onTop: boolean;
  /** False while another tab is in front. */
  tabVisible: boolean;
}

export interface FrameTab<P extends string = string> {
  id: string;
  label: string;
  icon: FunctionComponent<{ size?: number }>;
  /** The page the tab opens on and never leaves below. */
  firstPage: P;
  renderPage: (page: P, at: TabPage<P>) => ComponentChildren;
  /** Drawn in place of a page that failed; without it, a plain notice (with a way back). */
  renderError?: (at: TabPage<P>, first: boolean) => ComponentChildren;
}

/** Erases a tab's page type for the frame, which holds tabs of different page sets. */
export const frameTab = <P extends string>(tab: FrameTab<P>): FrameTab =>
  tab as unknown as FrameTab;
