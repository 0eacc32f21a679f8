// The recitation player and download tracker of one Quran tab, bound to the page's audio
// elements and audio clock, the system media controls and the core through the page's bridge.
import { localFileUrl, type Bridge } from "../app/services/bridge";
import { createDownloads, type Downloads } from "./downloads";
import { createRecitationPlayer, type RecitationPlayer } from "./player";
import type { ReadingStore } from "./reading_state";
import { readStoredVerse } from "./stored_verse";

const LOCAL_PREFIX = "appfile:";

/** Per name, the local-file address of the stored recording, or null (also when the core fails). */
export async function resolveLocalFiles(
  bridge: Pick<Bridge, "native" | "recitationPaths">,
  reciterId: string,
  names: string[],
): Promise<(string | null)[]> {
  const none = names.map(() => null);
  // an ordinary browser stores nothing: every verse streams
  if (!bridge.native) return none;
  try {
    const paths = await bridge.recitationPaths(reciterId, names);
    return paths.map((path) => (path === null ? null : localFileUrl(path)));
  } catch {
    return none;
  }
}

export interface Recitation {
  player: RecitationPlayer;
  downloads: Downloads;
}

export function createRecitation(bridge: Bridge, reading: ReadingStore): Recitation {
  const mediaSession: MediaSession | undefined =
    typeof navigator !== "undefined" ? navigator.mediaSession : undefined;
  const player = createRecitationPlayer({
    createAudio: () => new Audio(),
    createSoundClock: () => new AudioContext(),
    resolveLocalFiles: (reciterId, names) => resolveLocalFiles(bridge, reciterId, names),
    reciterId: () => reading.get().reciterId,
    isLocal: (url) => url.startsWith(LOCAL_PREFIX),
    readLocal: readStoredVerse,
    mediaControls: mediaSession,
    makeMetadata:
      typeof MediaMetadata === "undefined" ? undefined : (fields) => new MediaMetadata(fields),
  });
  return { player, downloads: createDownloads(bridge, reading) };
}
