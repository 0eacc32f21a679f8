// Types of ink.mjs for the TypeScript cases.
export interface PageWord {
  text: string;
  left: number;
  top: number;
  width: number;
  height: number;
  family: string;
  size: number;
  weight: number;
  shown: boolean;
  at: number;
}
export interface LineInk {
  /** the line's middle in the scrolled content */
  at: number;
  text: string;
  mismatch: number;
}
export const INK_TOLERANCE: number;
export const WORDS_SCRIPT: string;
export const SCROLL_ON_SCRIPT: string;
export function fontFiles(byFamily: Record<string, string>): Record<string, string>;
export function inkByLine(png: string, words: PageWord[], fonts: Record<string, string>): LineInk[];
export function percent(mismatch: number): string;
export interface InkPage {
  run<T = unknown>(script: string, args: unknown[]): Promise<T>;
  settle(): Promise<void>;
  screenshot(): Promise<string>;
}
export function measureElement(
  page: InkPage,
  selector: string,
  fonts: Record<string, string>,
): Promise<LineInk[]>;
