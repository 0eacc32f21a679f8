import { formatDigits } from "../prayer/format";
import { stripAyahNumber } from "./positions";
import { surahInfo, type VerseRef } from "./surahs";

/** The verse between ornate parentheses, then its reference, always in Arabic-Indic digits. */
export function verseCopyText(line: string, ref: VerseRef): string {
  const reference = `[${surahInfo(ref.surah).name}: ${formatDigits(ref.ayah, "arab")}]`;
  return `\uFD3F${stripAyahNumber(line)}\uFD3E\n${reference}`;
}

export async function copyVerse(line: string, ref: VerseRef): Promise<void> {
  try {
    await navigator.clipboard.writeText(verseCopyText(line, ref));
  } catch {
    // a refused clipboard is not worth a message
  }
}
