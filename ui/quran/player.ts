// Verse-by-verse recitation: a queue of recordings for one surah, played in order. Stored
// verses are decoded ahead on the page's audio clock and each started where the one before it
// ends, so the pause between verses is the reciter's even on a busy machine; the next one is
// decoded while the current one sounds, and no other is held. A verse not stored streams
// through one audio element while a second one fetches the next streamed verse ahead (it is
// never swapped in to play: in the web view's media player a prepared element starts
// sounding late by as long as it waited prepared). A generation counter lets a newer start or
// a stop win over a start still waiting for the core's answer about local files.
import { createStore, type Store } from "../app/models/store";
import { formatDigits, PART_SEPARATOR } from "../prayer/format";
import { reciterById } from "./reciters";
import { surahInfo } from "./surahs";
import { queueFileName, queueVerses, verseAudioUrl } from "./verse_files";
import {
  prepareVerse,
  silenceVerse,
  startVerse,
  type PreparedVerse,
  type ScheduledVerse,
  type SoundClock,
} from "./verse_sound";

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
const refused = (error: unknown) => error instanceof Error && error.name === "NotAllowedError";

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
  /** The clock stored verses play on; made once, on the first start. */
  createSoundClock(): SoundClock;
  /** Per name, the address of the stored recording or null; never rejects. */
  resolveLocalFiles(reciterId: string, names: string[]): Promise<(string | null)[]>;
  /** The reciter chosen now (the reading state's `reciterId`). */
  reciterId(): string;
  isLocal(url: string): boolean;
  /** A stored recording's bytes, read whole; rejects when the file cannot be read. */
  readLocal(url: string, signal: AbortSignal): Promise<ArrayBuffer>;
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

/** How far ahead of the clock a verse started from silence is put, so its start is whole. */
const START_AHEAD = 0.02;

export function createRecitationPlayer(host: PlayerHost): RecitationPlayer {
  const state = createStore<PlayerState>({ ...IDLE_PLAYER });
  let queue: QueueItem[] = [];
  let position = 0;
  let generation = 0;
  let elements: { player: AudioElement; preloader: AudioElement } | null = null;
  let clock: SoundClock | null = null;
  // whether the current verse is the audio element's (streamed) rather than the clock's
  let onElement = false;

  // Made on the first start, so a program that never recites holds no media pipeline.
  function audio() {
    if (elements) return elements;
    const player = host.createAudio();
    player.preload = "auto";
    const preloader = host.createAudio();
    preloader.preload = "auto";
    player.addEventListener("ended", () => {
      if (onElement) step(1);
    });
    player.addEventListener("playing", () => {
      if (onElement) state.set({ status: "playing", error: null });
    });
    player.addEventListener("waiting", () => {
      if (onElement) state.set({ status: "loading" });
    });
    player.addEventListener("pause", () => {
      const ended = (player as Partial<HTMLMediaElement>).ended === true;
      if (onElement && !ended && state.get().status !== "idle") state.set({ status: "paused" });
    });
    player.addEventListener("error", () => {
      if (onElement) fail(queue[position]?.url);
    });
    elements = { player, preloader };
    return elements;
  }

  function soundClock(): SoundClock {
    clock ??= host.createSoundClock();
    return clock;
  }

  // Stored verses being read and decoded, by queue index: the current one and the next.
  const decoding = new Map<number, { verse: Promise<PreparedVerse>; reading: AbortController }>();
  // Started on the clock: the verse sounding and the one after it.
  let scheduled: ScheduledVerse[] = [];
  let playToken = 0;

  function prepared(index: number): Promise<PreparedVerse> {
    let entry = decoding.get(index);
    if (!entry) {
      const reading = new AbortController();
      const clock = soundClock();
      const verse = host
        .readLocal(queue[index].url, reading.signal)
        .then((bytes) => prepareVerse(clock, bytes));
      verse.catch(() => {}); // reported when its turn comes
      entry = { verse, reading };
      decoding.set(index, entry);
    }
    return entry.verse;
  }

  function keepDecoded(indices: number[]) {
    for (const [index, entry] of decoding)
      if (!indices.includes(index)) {
        decoding.delete(index);
        entry.reading.abort();
      }
  }

  function silenceClock() {
    for (const verse of scheduled) silenceVerse(verse);
    scheduled = [];
  }

  function playCurrent() {
    const item = queue[position];
    const token = ++playToken;
    const { surah, reciterId } = state.get();
    state.set({ status: "loading", ayah: item.ayah, error: null });
    silenceClock();
    keepDecoded([position, position + 1]);
    if (host.isLocal(item.url)) {
      if (onElement) elements?.player.pause();
      onElement = false;
      const clock = soundClock();
      // started once the clock runs: a verse put on a clock still starting loses its opening
      Promise.all([prepared(position), clock.resume()]).then(
        ([verse]) => {
          if (token !== playToken) return;
          scheduled.push(
            onVerseEnd(startVerse(clock, position, verse, clock.currentTime + START_AHEAD), token),
          );
          state.set({ status: "playing", error: null });
          prepareNext(token);
        },
        () => {
          if (token === playToken) fail(item.url);
        },
      );
    } else {
      onElement = true;
      void clock?.suspend();
      const { player } = audio();
      player.src = item.url;
      // A start the web view refuses (none came from a press on the page yet) leaves the verse
      // paused for the press on play; the element reports any other failure by its events.
      void Promise.resolve(player.play()).catch((error: unknown) => {
        if (token === playToken && refused(error)) state.set({ status: "paused" });
      });
      prepareNext(token);
    }
    if (surah !== null) showMediaInfo(surah, item.ayah, reciterId);
  }

  // Gets the verse after the current one ready: a stored one decoded and, after a stored one,
  // started where it ends; a streamed one fetched ahead by the second element.
  function prepareNext(token: number) {
    const index = position + 1;
    const next = queue[index];
    if (!next) return;
    if (!host.isLocal(next.url)) {
      const { preloader } = audio();
      preloader.src = next.url;
      preloader.load();
      return;
    }
    prepared(index).then(
      (verse) => {
        const current = scheduled.find((s) => s.index === position);
        if (token !== playToken || position + 1 !== index || !current) return;
        const clock = soundClock();
        const when = Math.max(current.endsAt, clock.currentTime + START_AHEAD);
        scheduled.push(onVerseEnd(startVerse(clock, index, verse, when), token));
      },
      () => {},
    );
  }

  function onVerseEnd(verse: ScheduledVerse, token: number): ScheduledVerse {
    verse.source.onended = () => {
      verse.source.disconnect();
      scheduled = scheduled.filter((s) => s !== verse);
      if (token !== playToken || verse.index !== position) return;
      decoding.delete(verse.index);
      const index = position + 1;
      if (index >= queue.length) return stop();
      position = index;
      // the next verse already sounds when it was started back to back; else it starts now
      if (!scheduled.some((s) => s.index === index)) return playCurrent();
      state.set({ ayah: queue[index].ayah, status: "playing" });
      const { surah, reciterId } = state.get();
      if (surah !== null) showMediaInfo(surah, queue[index].ayah, reciterId);
      prepareNext(token);
    };
    return verse;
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

  // The web view lets the clock and the element first sound from a press on the page, and
  // after it whenever asked: a start is called from one, before its first wait.
  let elementUnlocked = false;
  function unlockSound() {
    void soundClock().resume();
    if (elementUnlocked) return;
    elementUnlocked = true;
    // with no recording yet it plays nothing, and the refusal of that is no failure
    void Promise.resolve(audio().player.play()).catch(() => {});
  }

  async function start(surah: number, first: number) {
    const reciterId = host.reciterId();
    const reciter = reciterById(reciterId);
    const mine = ++generation;
    unlockSound();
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
    if (status === "idle") return;
    if (onElement && elements) {
      if (status === "paused") void Promise.resolve(elements.player.play()).catch(() => {});
      else if (status === "playing") elements.player.pause();
    } else if (clock && status === "paused") {
      void clock.resume();
      state.set({ status: "playing" });
    } else if (clock && status === "playing") {
      void clock.suspend();
      state.set({ status: "paused" });
    }
  }

  function stop() {
    generation++;
    playToken++;
    queue = [];
    position = 0;
    onElement = false;
    silenceClock();
    keepDecoded([]);
    void clock?.suspend();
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
