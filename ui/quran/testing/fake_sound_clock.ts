import type { DecodedSound, SoundClock, SoundSource } from "../verse_sound";

// The page's audio clock, where the engine is not here: sources note where they were started,
// and a test ends one, moving the clock to its end.
export class FakeSource implements SoundSource {
  buffer: DecodedSound | null = null;
  onended: ((event: Event) => void) | null = null;
  started: { when: number; offset: number; duration: number } | null = null;
  stopped = false;
  ended = false;
  constructor(private clock: FakeClock) {}
  connect() {}
  disconnect() {}
  start(when: number, offset: number, duration: number) {
    this.started = { when, offset, duration };
    this.clock.sources.push(this);
  }
  stop() {
    this.stopped = true;
  }
}

export class FakeClock implements SoundClock {
  currentTime = 0;
  destination = {};
  running = false;
  sources: FakeSource[] = [];
  /** A recording's bytes stand for a sound of a millisecond per byte; none decode from nothing. */
  decodeAudioData(bytes: ArrayBuffer): Promise<DecodedSound> {
    if (bytes.byteLength === 0) return Promise.reject(new Error("not audio"));
    return Promise.resolve({ duration: bytes.byteLength / 1000 });
  }
  createBufferSource() {
    return new FakeSource(this);
  }
  resume() {
    this.running = true;
    return Promise.resolve();
  }
  suspend() {
    this.running = false;
    return Promise.resolve();
  }
  /** The verses sounding or started ahead. */
  live() {
    return this.sources.filter((source) => !source.stopped && !source.ended);
  }
  /** Plays the earliest live verse to its end. */
  finish() {
    const [source] = this.live();
    this.currentTime = source.started!.when + source.started!.duration;
    source.ended = true;
    source.onended?.(new Event("ended"));
  }
}
