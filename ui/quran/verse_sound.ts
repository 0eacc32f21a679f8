// Stored verses as decoded sound on the page's audio clock: each one decoded whole from its
// file's bytes, without the encoder's silence at its ends, and started at a time on the clock,
// so one verse follows another with no gap of the player's own.
import { encoderPadding } from "./encoder_padding";

/** The part of a decoded sound (an AudioBuffer) the player uses. */
export interface DecodedSound {
  readonly duration: number;
}

/** The part of an AudioBufferSourceNode the player uses. */
export interface SoundSource {
  buffer: DecodedSound | null;
  onended: ((event: Event) => void) | null;
  connect(destination: never): unknown;
  start(when: number, offset: number, duration: number): void;
  stop(): void;
  disconnect(): void;
}

/** The part of an AudioContext the player uses. */
export interface SoundClock {
  readonly currentTime: number;
  readonly destination: unknown;
  decodeAudioData(bytes: ArrayBuffer): Promise<DecodedSound>;
  createBufferSource(): SoundSource;
  resume(): Promise<void>;
  suspend(): Promise<void>;
}

/** A verse ready to start: its sound and the part of it that is the recitation. */
export interface PreparedVerse {
  sound: DecodedSound;
  offset: number;
  duration: number;
}

export async function prepareVerse(clock: SoundClock, bytes: ArrayBuffer): Promise<PreparedVerse> {
  // read before decoding, which takes the bytes away
  const { lead, tail } = encoderPadding(new Uint8Array(bytes));
  const sound = await clock.decodeAudioData(bytes);
  const offset = Math.min(lead, sound.duration);
  return { sound, offset, duration: Math.max(0, sound.duration - offset - tail) };
}

/** A verse started on the clock; `endsAt` is where the next one starts. */
export interface ScheduledVerse {
  index: number;
  source: SoundSource;
  endsAt: number;
}

export function startVerse(
  clock: SoundClock,
  index: number,
  verse: PreparedVerse,
  when: number,
): ScheduledVerse {
  const source = clock.createBufferSource();
  source.buffer = verse.sound;
  source.connect(clock.destination as never);
  source.start(when, verse.offset, verse.duration);
  return { index, source, endsAt: when + verse.duration };
}

export function silenceVerse({ source }: ScheduledVerse): void {
  source.onended = null;
  source.stop();
  source.disconnect();
}
