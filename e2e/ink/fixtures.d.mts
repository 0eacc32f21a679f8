// Types of fixtures.mjs for the TypeScript cases.
import type { InkPage, LineInk } from "./ink.mjs";
export const INK_SETTINGS: Record<string, unknown>;
export const INK_TEXTS: string[];
export const INTERFACE_TEXTS: string[];
export function inkFonts(): Record<string, string>;
export function measureFixtures(
  page: InkPage,
  fonts: Record<string, string>,
): Promise<Record<string, LineInk[]>>;
export function linesOverTolerance(
  figures: Record<string, LineInk[]>,
  names: string[],
): Record<string, string[]>;
export function inkSummary(figures: Record<string, LineInk[]>): string[];
