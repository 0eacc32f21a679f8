// What the player bar says about the reader's surah, first rule that applies.
import { formatDigits, PART_SEPARATOR, type Numerals } from "../prayer/format";
import type { DownloadEntry } from "./downloads";
import type { PlayerState } from "./player";
import { surahInfo } from "./surahs";

export interface BarStatus {
  text: string;
  isError: boolean;
}

export type PlaybackScope = "none" | "this" | "another";

export function playbackScope(player: PlayerState, surah: number): PlaybackScope {
  if (player.status === "idle") return "none";
  return player.surah === surah ? "this" : "another";
}

/** done ÷ max(1, total), as a whole percentage. */
export function downloadPercent(entry: DownloadEntry): number {
  return Math.round((entry.done / Math.max(1, entry.total)) * 100);
}

export function statusLine(
  player: PlayerState,
  surah: number,
  download: DownloadEntry | undefined,
  downloaded: boolean,
  numerals: Numerals,
): BarStatus {
  const plain = (text: string) => ({ text, isError: false });
  // a download's failure is newer than a playback's: starting the download put that one away
  if (download?.error) return { text: download.error, isError: true };
  if (player.error) return { text: player.error, isError: true };
  const scope = playbackScope(player, surah);
  if (scope === "another" && player.surah !== null)
    return plain(`يُتلى الآن: سورة ${surahInfo(player.surah).name}${PART_SEPARATOR}اضغط للانتقال`);
  if (scope === "this" && player.status === "loading") return plain("جارٍ التحميل…");
  if (scope === "this")
    return plain(
      player.ayah === 0 ? "البسملة" : `الآية ${formatDigits(player.ayah ?? 0, numerals)}`,
    );
  if (download) return plain(`تحميل السورة ${formatDigits(downloadPercent(download), numerals)}٪`);
  if (downloaded) return plain(`محمّلة${PART_SEPARATOR}تعمل بدون إنترنت`);
  return plain("عبر الإنترنت");
}
