// Verse-by-verse recitation: a queue of recordings for one surah, played in order by one audio
// element while the next recording is fetched ahead (a stored one made ready to stream from
// disk, a streamed one through a second element), so the pause between verses is the
// reciter's. The second element is never swapped in to play: in the web view's media player a prepared element
// starts sounding late by as long as it waited prepared. A generation counter lets a newer
// start or a stop win over a start still waiting for the core's answer about local files.
import { createStore, type Store } from "../app/models/store";
import { formatDigits, PART_SEPARATOR } from "../prayer/format";
import { reciterById } from "./reciters";
import { surahInfo } from "./surahs";
import { queueFileName, queueVerses, verseAudioUrl } from "./verse_files";

export type PlayerStatus = "idle" | "loading" | "playing" | "paused";

export interface PlayerState {
  status: PlayerStatus;
  surah: number | null;
  /** 0 while the basmala plays. */
  ayah: number | null;
  reciterId: string | null;
  error: string | null;
}

export const IDLE_PLAYER: PlayerState = {
  status: "idle",
  surah: null,
  ayah: null,
  reciterId: null,
  error: null,
};

/** A streamed verse failed: the network is what is missing, and stored surahs still play. */
export const NO_CONNECTION_ERROR = "تعذّر الاتصال بالإنترنت. السور المحمّلة تعمل بدون اتصال.";
/** A stored verse failed: downloading the surah again mends it. */
export const STORED_FILE_ERROR = "تعذّرت قراءة التلاوة المحمّلة. احذف تحميل السورة ثم حمّلها من جديد.";
export const MEDIA_ALBUM = "نورفيا — المصحف";

export interface QueueItem {
  ayah: number;
  url: string;
}

/** The part of an audio element the player uses. */
export interface AudioElement {
  src: string;
  preload: string;
  play(): Promise<void> | void;
  pause(): void;
  load(): void;
  removeAttribute(name: string): void;
  addEventListener(type: string, listener: () => void): void;
}

/** The part of the system media controls the player uses. */
export interface MediaControls {
  metadata: unknown;
  setActionHandler(action: string, handler: (() => void) | null): void;
}

export interface PlayerHost {
  createAudio(): AudioElement;
  /** Per name, the address of the stored recording or null; never rejects. */
  resolveLocalFiles(reciterId: string, names: string[]): Promise<(string | null)[]>;
  /** The reciter chosen now (the reading state's `reciterId`). */
  reciterId(): string;
  /**
   * A stored recording's address is not playable as it stands: this gives an address the media
   * element takes (a blob: URL it streams from); `release` gives that back.
   */
  isLocal(url: string): boolean;
  openLocal(url: string): Promise<string>;
  release(playable: string): void;
  mediaControls?: MediaControls;
  makeMetadata?: (fields: { title: string; artist: string; album: string }) => unknown;
}

export interface RecitationPlayer {
  state: Store<PlayerState>;
  start(surah: number, first: number): Promise<void>;
  step(step: 1 | -1): void;
  togglePause(): void;
  stop(): void;
  restart(): void;
  /** Puts away the last failure's message once it no longer applies. */
  clearError(): void;
  /** The queue as it stands, for tests and the bench. */
  queue(): readonly QueueItem[];
}

export function mediaTitle(surah: number, ayah: number): string {
  const verse = ayah === 0 ? "البسملة" : `الآية ${formatDigits(ayah, "arab")}`;
  return `سورة ${surahInfo(surah).name}${PART_SEPARATOR}${verse}`;
}

export function createRecitationPlayer(host: PlayerHost): RecitationPlayer {
  const state = createStore<PlayerState>({ ...IDLE_PLAYER });
  let queue: QueueItem[] = [];
  let position = 0;
  let generation = 0;
  let elements: { player: AudioElement; preloader: AudioElement } | null = null;

  // Made on the first start, so a program that never recites holds no media pipeline.
  function audio() {
    if (elements) return elements;
    const player = host.createAudio();
    player.preload = "auto";
    const preloader = host.createAudio();
    preloader.preload = "auto";
    player.addEventListener("ended", () => step(1));
    player.addEventListener("playing", () => state.set({ status: "playing", error: null }));
    player.addEventListener("waiting", () => state.set({ status: "loading" }));
    player.addEventListener("pause", () => {
      const ended = (player as Partial<HTMLMediaElement>).ended === true;
      if (!ended && state.get().status !== "idle") state.set({ status: "paused" });
    });
    player.addEventListener("error", () => fail(queue[position]?.url));
    elements = { player, preloader };
    return elements;
  }

  // Stored recordings loaded for the current and the next item, keyed by their address.
  const opened = new Map<string, Promise<string>>();
  let playToken = 0;

  function playable(url: string): Promise<string> {
    if (!host.isLocal(url)) return Promise.resolve(url);
    let loading = opened.get(url);
    if (!loading) {
      loading = host.openLocal(url);
      opened.set(url, loading);
    }
    return loading;
  }

  function keepOnly(urls: string[]) {
    for (const [url, loading] of opened)
      if (!urls.includes(url)) {
        opened.delete(url);
        loading.then(host.release, () => {});
      }
  }

  function playCurrent() {
    const item = queue[position];
    const next = queue[position + 1];
    const token = ++playToken;
    const { surah, reciterId } = state.get();
    state.set({ status: "loading", ayah: item.ayah, error: null });
    const { player, preloader } = audio();
    keepOnly(next ? [item.url, next.url] : [item.url]);
    playable(item.url).then(
      (source) => {
        if (token !== playToken) return;
        player.src = source;
        // a refused start is reported by the element's own events
        void Promise.resolve(player.play()).catch(() => {});
        if (!next) return;
        if (host.isLocal(next.url)) void playable(next.url).catch(() => {});
        else {
          preloader.src = next.url;
          preloader.load();
        }
      },
      () => {
        if (token === playToken) fail(item.url);
      },
    );
    if (surah !== null) showMediaInfo(surah, item.ayah, reciterId);
  }

  function fail(url: string | undefined) {
    if (state.get().status === "idle") return;
    const stored = url !== undefined && host.isLocal(url);
    stop();
    state.set({ error: stored ? STORED_FILE_ERROR : NO_CONNECTION_ERROR });
  }

  function clearError() {
    if (state.get().error !== null) state.set({ error: null });
  }

  function showMediaInfo(surah: number, ayah: number, reciterId: string | null) {
    const controls = host.mediaControls;
    if (!controls || !host.makeMetadata) return;
    controls.metadata = host.makeMetadata({
      title: mediaTitle(surah, ayah),
      artist: reciterById(reciterId).name,
      album: MEDIA_ALBUM,
    });
  }

  async function start(surah: number, first: number) {
    const reciterId = host.reciterId();
    const reciter = reciterById(reciterId);
    const mine = ++generation;
    const verses = queueVerses(surah, first);
    state.set({ status: "loading", surah, ayah: verses[0], reciterId, error: null });
    const names = verses.map((v) => queueFileName(surah, v));
    // stored under the reciter the id resolves to, as downloads store them
    const local = await host.resolveLocalFiles(reciter.id, names);
    if (mine !== generation) return;
    queue = verses.map((ayah, i) => ({
      ayah,
      url:
        local[i] ??
        (ayah === 0 ? verseAudioUrl(reciter, 1, 1) : verseAudioUrl(reciter, surah, ayah)),
    }));
    position = 0;
    playCurrent();
  }

  function step(by: 1 | -1) {
    if (queue.length === 0) return;
    const next = position + by;
    if (next >= queue.length) return stop();
    position = Math.max(0, next);
    playCurrent();
  }

  function togglePause() {
    const { status } = state.get();
    if (status === "idle" || !elements) return;
    if (status === "paused") void Promise.resolve(elements.player.play()).catch(() => {});
    else if (status === "playing") elements.player.pause();
  }

  function stop() {
    generation++;
    playToken++;
    queue = [];
    position = 0;
    keepOnly([]);
    if (elements) {
      const { player, preloader } = elements;
      for (const element of [player, preloader]) {
        element.pause();
        element.removeAttribute("src");
        element.load(); // releases the stream
      }
    }
    if (host.mediaControls) host.mediaControls.metadata = null;
    state.set({ status: "idle", surah: null, ayah: null, reciterId: null });
  }

  function restart() {
    const { status, surah, ayah } = state.get();
    if (status !== "idle" && surah !== null && ayah !== null) void start(surah, Math.max(1, ayah));
  }

  if (host.mediaControls) {
    const controls = host.mediaControls;
    controls.setActionHandler("play", togglePause);
    controls.setActionHandler("pause", togglePause);
    controls.setActionHandler("nexttrack", () => step(1));
    controls.setActionHandler("previoustrack", () => step(-1));
    controls.setActionHandler("stop", stop);
  }

  return { state, start, step, togglePause, stop, restart, clearError, queue: () => queue };
}
