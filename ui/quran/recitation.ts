// The one recitation player and download tracker of the interface, bound to the page's audio
// elements, the system media controls and the native core.
import { localFileUrl, type NativeHost } from "../app/services/bridge";
import { createDownloads, type RecitationProgress } from "./downloads";
import { createRecitationPlayer, type AudioElement, type MediaControls } from "./player";
import { readingStore } from "./reading_state";

const LOCAL_PREFIX = "appfile:";

// The player's own door to the core; absent in an ordinary browser, where every verse streams.
const nativeHost: NativeHost | undefined =
  typeof window !== "undefined" ? window.__noorviaHost : undefined;
const invokeCommand = (cmd: string, args: object): Promise<unknown> =>
  nativeHost ? nativeHost.invoke(cmd, args) : Promise.resolve(null);

/** Per name, the local-file address of the stored recording, or null (also when the core fails). */
export async function resolveLocalFiles(
  reciterId: string,
  names: string[],
): Promise<(string | null)[]> {
  const none = names.map(() => null);
  if (!nativeHost) return none;
  try {
    const paths = await invokeCommand("recitation_paths", { reciter: reciterId, files: names });
    if (!Array.isArray(paths)) return none;
    return names.map((_, i) => (typeof paths[i] === "string" ? localFileUrl(paths[i]) : null));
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

const mediaSession: MediaSession | undefined =
  typeof navigator !== "undefined" ? navigator.mediaSession : undefined;

export const recitationPlayer = createRecitationPlayer({
  createAudio: () => new Audio() as AudioElement,
  resolveLocalFiles,
  reciterId: () => readingStore.get().reciterId,
  isLocal: (url) => url.startsWith(LOCAL_PREFIX),
  openLocal,
  release,
  mediaControls: mediaSession as MediaControls | undefined,
  makeMetadata:
    typeof MediaMetadata === "undefined" ? undefined : (fields) => new MediaMetadata(fields),
});

export const recitationDownloads = createDownloads({
  invoke: invokeCommand,
  listen: (event, handler) =>
    nativeHost
      ? nativeHost.listen(event, (payload) => handler(payload as RecitationProgress))
      : Promise.resolve(() => {}),
  reading: readingStore,
});
