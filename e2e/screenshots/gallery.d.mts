// Types of gallery.mjs for the desktop gallery.
export const MAKKAH: Record<string, unknown>;
export const SETTINGS_KEY: string;
export const QURAN_KEY: string;
export const UPDATE_NOTES: string;
export interface GalleryDriver {
  has(need: string): boolean;
  why(need: string): string;
  restart(settings: unknown, needs?: string): Promise<void>;
  until(script: string, arg: unknown, what: string): Promise<void>;
  shot(name: string): Promise<void>;
}
export function runGallery(driver: GalleryDriver, log?: (line: string) => void): Promise<string[]>;
