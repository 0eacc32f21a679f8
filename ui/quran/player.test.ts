import { describe, expect, it } from "vitest";
import {
  createRecitationPlayer,
  NO_CONNECTION_ERROR,
  STORED_FILE_ERROR,
  type AudioElement,
  type PlayerHost,
} from "./player";
import { RECITATION_SERVER_BASE } from "./reciters";
import { FakeClock } from "./testing/fake_sound_clock";

// An audio element that records what it was told and fires the events a test asks for.
class FakeAudio implements AudioElement {
  src = "";
  preload = "";
  ended = false;
  played: string[] = [];
  loads = 0;
  /** Refuses to start, as the web view does before any press on the page. */
  refuse = false;
  private listeners = new Map<string, (() => void)[]>();
  play() {
    if (this.refuse) return Promise.reject(new DOMException("no press yet", "NotAllowedError"));
    if (this.src !== "") this.played.push(this.src);
  }
  pause() {}
  load() {
    this.loads++;
  }
  removeAttribute(name: string) {
    if (name === "src") this.src = "";
  }
  addEventListener(type: string, listener: () => void) {
    this.listeners.set(type, [...(this.listeners.get(type) ?? []), listener]);
  }
  fire(type: string) {
    for (const listener of this.listeners.get(type) ?? []) listener();
  }
}

interface Rig {
  host: PlayerHost;
  audios: FakeAudio[];
  pathCalls: string[][];
  /** The reciter id each store lookup asked for. */
  storeIds: string[];
  answer: (paths: (string | null)[]) => void;
  reciter: { id: string };
  clock: FakeClock;
  /** Every stored recording read, in order, and those whose reading was given up. */
  reads: string[];
  abandoned: string[];
}

function rig(autoAnswer = true): Rig {
  const audios: FakeAudio[] = [];
  const pathCalls: string[][] = [];
  const storeIds: string[] = [];
  const pending: ((paths: (string | null)[]) => void)[] = [];
  const reciter = { id: "alafasy" };
  const clock = new FakeClock();
  const reads: string[] = [];
  const abandoned: string[] = [];
  const host: PlayerHost = {
    createSoundClock: () => clock,
    createAudio: () => {
      const audio = new FakeAudio();
      audios.push(audio);
      return audio;
    },
    resolveLocalFiles: (id, names) => {
      pathCalls.push(names);
      storeIds.push(id);
      if (autoAnswer) return Promise.resolve(names.map(() => null));
      return new Promise((resolve) => pending.push(resolve));
    },
    reciterId: () => reciter.id,
    isLocal: (url) => url.startsWith("appfile:"),
    readLocal: (url, signal) => {
      reads.push(url);
      signal.addEventListener("abort", () => abandoned.push(url));
      return Promise.resolve(new ArrayBuffer(2000));
    },
  };
  return {
    host,
    audios,
    pathCalls,
    storeIds,
    answer: (paths) => pending.shift()!(paths),
    reciter,
    clock,
    reads,
    abandoned,
  };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));
const stream = (folder: string, file: string) => `${RECITATION_SERVER_BASE}/data/${folder}/${file}`;

describe("recitation queue", () => {
  it.each([
    { surah: 2, first: 1, length: 287, head: [0, 1], last: 286 },
    { surah: 2, first: 2, length: 285, head: [2, 3], last: 286 },
    { surah: 1, first: 1, length: 7, head: [1, 2], last: 7 },
    { surah: 9, first: 1, length: 129, head: [1, 2], last: 129 },
    { surah: 114, first: 6, length: 1, head: [6], last: 6 },
  ])(
    "surah $surah from verse $first queues $length items",
    async ({ surah, first, length, head, last }) => {
      const { host } = rig();
      const player = createRecitationPlayer(host);
      await player.start(surah, first);
      const queue = player.queue();
      expect(queue).toHaveLength(length);
      expect(queue.slice(0, head.length).map((item) => item.ayah)).toEqual(head);
      expect(queue.at(-1)!.ayah).toBe(last);
    },
  );

  it("streams the verses not stored and plays a stored one between them on the clock", async () => {
    const { host, audios, clock, reads } = rig();
    host.resolveLocalFiles = (_id, names) =>
      Promise.resolve(
        names.map((name) => (name === "002001.mp3" ? "appfile://localhost/r/002001.mp3" : null)),
      );
    const player = createRecitationPlayer(host);
    await player.start(2, 1);
    await settle();
    const [audio, preloader] = audios;
    expect(player.state.get()).toMatchObject({
      status: "loading",
      surah: 2,
      ayah: 0,
      reciterId: "alafasy",
    });
    expect(audio.played).toEqual([stream("Alafasy_128kbps", "001001.mp3")]);
    audio.fire("playing");
    expect(player.state.get().status).toBe("playing");
    // the next one is stored: read and decoded ahead, not fetched by the preloader
    expect(reads).toEqual(["appfile://localhost/r/002001.mp3"]);
    expect(preloader.src).toBe("");
    expect(clock.running).toBe(false);
    audio.fire("ended");
    await settle();
    expect(player.state.get()).toMatchObject({ ayah: 1, status: "playing" });
    expect(clock.running).toBe(true);
    expect(clock.live()).toHaveLength(1);
    expect(audio.played).toHaveLength(1);
    expect(preloader.src).toBe(stream("Alafasy_128kbps", "002002.mp3"));
    // an element event of the streamed verse before no longer moves the player
    audio.fire("pause");
    expect(player.state.get().status).toBe("playing");
    clock.finish();
    await settle();
    expect(player.state.get().ayah).toBe(2);
    expect(audio.played.at(-1)).toBe(stream("Alafasy_128kbps", "002002.mp3"));
    expect(clock.running).toBe(false);
  });

  it("a stop before the core answers plays nothing", async () => {
    const r = rig(false);
    const player = createRecitationPlayer(r.host);
    const started = player.start(2, 1);
    player.stop();
    r.answer([]);
    await started;
    expect(player.state.get().status).toBe("idle");
    expect(r.audios.flatMap((a) => a.played)).toEqual([]);
    expect(player.queue()).toEqual([]);
  });

  it("of two quick starts only the later one plays", async () => {
    const r = rig(false);
    const player = createRecitationPlayer(r.host);
    const first = player.start(2, 5);
    const second = player.start(3, 1);
    r.answer([]);
    r.answer([]);
    await Promise.all([first, second]);
    await settle();
    expect(r.audios[0].played).toEqual([stream("Alafasy_128kbps", "001001.mp3")]);
    expect(player.state.get().surah).toBe(3);
  });

  it("steps back on the first item replay it and past the last item stop", async () => {
    const { host, audios } = rig();
    const player = createRecitationPlayer(host);
    await player.start(114, 5);
    await settle();
    player.step(-1);
    await settle();
    expect(audios[0].played).toEqual([
      stream("Alafasy_128kbps", "114005.mp3"),
      stream("Alafasy_128kbps", "114005.mp3"),
    ]);
    player.step(1);
    await settle();
    audios[0].fire("ended");
    expect(player.state.get()).toMatchObject({ status: "idle", surah: null, ayah: null });
  });

  it("a reciter change restarts at the same verse; the basmala restarts at verse 1 with it", async () => {
    const r = rig();
    const player = createRecitationPlayer(r.host);
    await player.start(2, 1);
    await settle();
    r.reciter.id = "husary";
    player.restart();
    await settle();
    await settle();
    expect(player.state.get()).toMatchObject({ ayah: 0, reciterId: "husary" });
    expect(r.audios[0].played.at(-1)).toBe(stream("Husary_128kbps", "001001.mp3"));
    player.step(1);
    player.step(1);
    await settle();
    r.reciter.id = "bogus"; // falls back to the default voice but keeps the id
    player.restart();
    await settle();
    await settle();
    expect(player.state.get()).toMatchObject({ ayah: 2, reciterId: "bogus" });
    expect(r.pathCalls.at(-1)![0]).toBe("002002.mp3");
    // the default voice's stored verses are looked up where downloads put them
    expect(r.storeIds).toEqual(["alafasy", "husary", "alafasy"]);
    expect(r.audios[0].played.at(-1)).toBe(stream("Alafasy_128kbps", "002002.mp3"));
  });

  it("a streamed verse's error stops the player as no connection, until the next start or a clear", async () => {
    const { host, audios } = rig();
    const player = createRecitationPlayer(host);
    await player.start(1, 1);
    await settle();
    audios[0].fire("error");
    expect(player.state.get()).toMatchObject({ status: "idle", error: NO_CONNECTION_ERROR });
    expect(player.queue()).toEqual([]);
    await player.start(1, 1);
    expect(player.state.get().error).toBeNull();
    await settle();
    audios[0].fire("error");
    player.clearError();
    expect(player.state.get()).toMatchObject({ status: "idle", error: null });
  });

  it.each([
    { case: "cannot be read", bytes: null },
    { case: "does not decode", bytes: 0 },
  ])("a stored file that $case is a playback error", async ({ bytes }) => {
    const { host } = rig();
    host.resolveLocalFiles = (_id, names) =>
      Promise.resolve(names.map(() => "appfile://localhost/gone.mp3"));
    host.readLocal = () =>
      bytes === null ? Promise.reject(new Error("404")) : Promise.resolve(new ArrayBuffer(bytes));
    const player = createRecitationPlayer(host);
    await player.start(114, 1);
    await settle();
    expect(player.state.get()).toMatchObject({ status: "idle", error: STORED_FILE_ERROR });
  });

  it("pause and resume follow the element's events; an ended element is not 'paused'", async () => {
    const { host, audios } = rig();
    const player = createRecitationPlayer(host);
    await player.start(114, 1);
    await settle();
    audios[0].fire("playing");
    audios[0].fire("pause");
    expect(player.state.get().status).toBe("paused");
    audios[0].fire("playing");
    audios[0].ended = true;
    audios[0].fire("pause");
    expect(player.state.get().status).toBe("playing");
  });

  it("a start the web view refuses leaves the verse paused, and play starts it", async () => {
    const { host } = rig();
    const made: FakeAudio[] = [];
    host.createAudio = () => {
      const audio = new FakeAudio();
      audio.refuse = true;
      made.push(audio);
      return audio;
    };
    const player = createRecitationPlayer(host);
    await player.start(114, 1);
    await settle();
    expect(player.state.get()).toMatchObject({ status: "paused", ayah: 0, error: null });
    const [element] = made;
    element.refuse = false;
    player.togglePause();
    expect(element.played).toEqual([element.src]);
    element.fire("playing");
    expect(player.state.get().status).toBe("playing");
  });

  it("a stored surah plays back to back on the clock, verse by verse, holding one verse ahead", async () => {
    const { host, clock, reads, abandoned } = rig();
    host.resolveLocalFiles = (_id, names) =>
      Promise.resolve(names.map((name) => `appfile://localhost/r/${name}`));
    const player = createRecitationPlayer(host);
    await player.start(2, 1); // 287 items
    await settle();
    for (let i = 0; i < 287; i++) {
      const live = clock.live();
      // the one sounding and, but for the last, the next one started where it ends
      expect(live).toHaveLength(i < 286 ? 2 : 1);
      if (i < 286) expect(live[1].started!.when).toBeCloseTo(live[0].started!.when + 2, 9);
      expect(reads).toHaveLength(Math.min(i + 2, 287));
      expect(player.state.get()).toMatchObject({ status: "playing", ayah: i });
      clock.finish();
      await settle();
    }
    expect(player.state.get().status).toBe("idle");
    expect(clock.running).toBe(false);
    expect(abandoned).toEqual([]);
  });

  it("pauses and resumes a stored verse with the clock; steps and a stop silence what was started", async () => {
    const { host, clock, reads, abandoned } = rig();
    host.resolveLocalFiles = (_id, names) =>
      Promise.resolve(names.map((name) => `appfile://localhost/r/${name}`));
    const player = createRecitationPlayer(host);
    await player.start(114, 1);
    await settle();
    player.togglePause();
    expect(player.state.get().status).toBe("paused");
    expect(clock.running).toBe(false);
    player.togglePause();
    expect(player.state.get().status).toBe("playing");
    expect(clock.running).toBe(true);
    const [first, second] = clock.live();
    // the next verse was decoded ahead: stepping to it reads nothing again
    player.step(1);
    await settle();
    expect(first.stopped && second.stopped).toBe(true);
    expect(player.state.get()).toMatchObject({ status: "playing", ayah: 1 });
    expect(reads).toEqual(
      ["001001", "114001", "114002"].map((v) => `appfile://localhost/r/${v}.mp3`),
    );
    player.step(-1);
    player.step(-1);
    await settle();
    expect(player.state.get().ayah).toBe(0);
    expect(clock.live().map((s) => s.started!.offset)).toEqual([0, 0]);
    player.stop();
    expect(clock.live()).toEqual([]);
    expect(clock.running).toBe(false);
    expect(abandoned.length).toBeGreaterThan(0);
  });
});
