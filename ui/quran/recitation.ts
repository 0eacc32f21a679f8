// The recitation player and download tracker of one Quran tab, bound to the page's audio
// elements, the system media controls and the core through the page's bridge.
import { localFileUrl, type Bridge } from "../app/services/bridge";
import { createDownloads, type Downloads } from "./downloads";
import {
  createRecitationPlayer,
  type AudioElement,
  type MediaControls,
  type RecitationPlayer,
} from "./player";
import type { ReadingStore } from "./reading_state";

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

// The web view's media element refuses the local-file scheme as a source, while fetch through
// it works: the recording is read whole (a verse is a few hundred kB) and played as a blob.
async function openLocal(url: string): Promise<string> {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${response.status}`);
  return URL.createObjectURL(await response.blob());
}

function release(playable: string) {
  if (playable.startsWith("blob:")) URL.revokeObjectURL(playable);
}

export interface Recitation {
  player: RecitationPlayer;
  downloads: Downloads;
}

export function createRecitation(bridge: Bridge, reading: ReadingStore): Recitation {
  const mediaSession: MediaSession | undefined =
    typeof navigator !== "undefined" ? navigator.mediaSession : undefined;
  const player = createRecitationPlayer({
    createAudio: () => new Audio() as AudioElement,
    resolveLocalFiles: (reciterId, names) => resolveLocalFiles(bridge, reciterId, names),
    reciterId: () => reading.get().reciterId,
    isLocal: (url) => url.startsWith(LOCAL_PREFIX),
    openLocal,
    release,
    mediaControls: mediaSession as MediaControls | undefined,
    makeMetadata:
      typeof MediaMetadata === "undefined" ? undefined : (fields) => new MediaMetadata(fields),
  });
  return { player, downloads: createDownloads(bridge, reading) };
}
