// The interface's half of downloading a surah for offline listening: which downloads run, how
// far each got, and what is recorded as stored once one completes.
import { createStore, type Store } from "../app/models/store";
import type { Bridge } from "../app/services/bridge";
import type { ReadingState } from "./reading_state";
import { reciterById } from "./reciters";
import { downloadKey, surahFileList, surahVerseFiles } from "./verse_files";

export interface DownloadEntry {
  done: number;
  total: number;
  error?: string;
}

export interface DownloadState {
  active: Record<string, DownloadEntry>;
}

export const DOWNLOAD_ERROR = "تعذّر التحميل. تأكد من الاتصال بالإنترنت وحاول مرة أخرى.";
export const DOWNLOAD_ERROR_MS = 5000;

/** The bridge's part that downloads take. */
export type DownloadBridge = Pick<
  Bridge,
  "listen" | "downloadRecitation" | "cancelRecitationDownload" | "deleteRecitationFiles"
>;

export interface Downloads {
  state: Store<DownloadState>;
  start(reciterId: string, surah: number): Promise<void>;
  cancel(reciterId: string, surah: number): Promise<void>;
  remove(reciterId: string, surah: number): Promise<void>;
}

/** Downloads record completed surahs in `reading`. */
export function createDownloads(bridge: DownloadBridge, reading: Store<ReadingState>): Downloads {
  const state = createStore<DownloadState>({ active: {} });
  let subscribed = false;

  const put = (key: string, entry: DownloadEntry | undefined) =>
    state.set(({ active }) => {
      const next = { ...active };
      if (entry) next[key] = entry;
      else delete next[key];
      return { active: next };
    });

  // Downloads are kept under the reciter the id resolves to: the stored default "" is a name
  // the core refuses, and the player looks for stored verses under the resolved id too.
  async function start(chosenId: string, surah: number) {
    const reciter = reciterById(chosenId);
    const key = downloadKey(reciter.id, surah);
    if (state.get().active[key]) return;
    if (!subscribed) {
      subscribed = true;
      void bridge.listen("recitation-progress", ({ key, done, total }) => {
        if (state.get().active[key]) put(key, { done, total });
      });
    }
    const files = surahFileList(surah);
    put(key, { done: 0, total: files.length });
    try {
      const complete = await bridge.downloadRecitation(key, reciter.id, reciter.folder, files);
      if (complete)
        reading.set(({ downloaded }) =>
          downloaded.includes(key) ? {} : { downloaded: [...downloaded, key] },
        );
      put(key, undefined);
    } catch {
      put(key, { done: 0, total: files.length, error: DOWNLOAD_ERROR });
      setTimeout(() => {
        if (state.get().active[key]?.error) put(key, undefined);
      }, DOWNLOAD_ERROR_MS);
    }
  }

  async function cancel(chosenId: string, surah: number) {
    await bridge.cancelRecitationDownload(downloadKey(reciterById(chosenId).id, surah));
  }

  async function remove(chosenId: string, surah: number) {
    const reciterId = reciterById(chosenId).id;
    // the basmala file stays: every other surah's download shares it
    try {
      await bridge.deleteRecitationFiles(reciterId, surahVerseFiles(surah));
    } catch {
      // files left behind are still found and played
    }
    const key = downloadKey(reciterId, surah);
    reading.set(({ downloaded }) => ({ downloaded: downloaded.filter((k) => k !== key) }));
  }

  return { state, start, cancel, remove };
}
