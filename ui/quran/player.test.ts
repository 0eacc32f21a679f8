import { describe, expect, it } from "vitest";
import {
  createRecitationPlayer,
  NO_CONNECTION_ERROR,
  STORED_FILE_ERROR,
  type AudioElement,
  type PlayerHost,
} from "./player";
import { RECITATION_SERVER_BASE } from "./reciters";

// An audio element that records what it was told and fires the events a test asks for.
class FakeAudio implements AudioElement {
  src = "";
  preload = "";
  ended = false;
  played: string[] = [];
  loads = 0;
  private listeners = new Map<string, (() => void)[]>();
  play() {
    this.played.push(this.src);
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
  /** Every blob handed out, in order. */
  openedBlobs: string[];
  released: string[];
}

function rig(autoAnswer = true): Rig {
  const audios: FakeAudio[] = [];
  const pathCalls: string[][] = [];
  const storeIds: string[] = [];
  const pending: ((paths: (string | null)[]) => void)[] = [];
  const reciter = { id: "alafasy" };
  const openedBlobs: string[] = [];
  const released: string[] = [];
  const host: PlayerHost = {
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
    openLocal: (url) => {
      openedBlobs.push(`blob:${url}`);
      return Promise.resolve(`blob:${url}`);
    },
    release: (playable) => void released.push(playable),
  };
  return {
    host,
    audios,
    pathCalls,
    storeIds,
    answer: (paths) => pending.shift()!(paths),
    reciter,
    openedBlobs,
    released,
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

  it("plays the basmala from surah 1 verse 1, stored verses from disk and the rest streamed", async () => {
    const { host, audios, released } = rig();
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
    // the next one is stored: loaded ahead into memory, not through the preloader
    expect(preloader.src).toBe("");
    audio.fire("ended");
    await settle();
    expect(player.state.get().ayah).toBe(1);
    expect(audio.played.at(-1)).toBe("blob:appfile://localhost/r/002001.mp3");
    expect(preloader.src).toBe(stream("Alafasy_128kbps", "002002.mp3"));
    audio.fire("ended");
    await settle();
    expect(released).toEqual(["blob:appfile://localhost/r/002001.mp3"]);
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

  it("a stored file that cannot be read is a playback error", async () => {
    const { host } = rig();
    host.resolveLocalFiles = (_id, names) =>
      Promise.resolve(names.map(() => "appfile://localhost/gone.mp3"));
    host.openLocal = () => Promise.reject(new Error("404"));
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

  it("a stored surah played through holds at most two verses in memory and gives every one back", async () => {
    const { host, audios, openedBlobs, released } = rig();
    host.resolveLocalFiles = (_id, names) =>
      Promise.resolve(names.map((name) => `appfile://localhost/r/${name}`));
    const player = createRecitationPlayer(host);
    await player.start(2, 1); // 287 items
    await settle();
    const [audio] = audios;
    for (let i = 0; i < 287; i++) {
      expect(audio.played.at(-1)).toBe(openedBlobs[i]);
      expect(openedBlobs.length - released.length).toBeLessThanOrEqual(2);
      audio.fire("ended");
      await settle();
    }
    expect(player.state.get().status).toBe("idle");
    expect(openedBlobs).toHaveLength(287);
    expect(new Set(released)).toEqual(new Set(openedBlobs));
    expect(released).toHaveLength(287);
  });
});
