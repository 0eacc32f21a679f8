// An MP3 file starts and ends with silence that is not the reciter's: the encoder's delay and
// the padding of its last frame, plus the decoder's own delay at the start. The encoder writes
// the first two into the tag of its first frame; the web view's decoder keeps all of them in
// the decoded sound, so verses played back to back would each add them to the pause between.
// Files without that tag are played as they are.

/** What a standard MP3 decoder adds in front of the encoder's delay, in samples. */
const DECODER_DELAY = 529;

const SAMPLE_RATES: Record<number, number[]> = {
  3: [44100, 48000, 32000], // MPEG 1
  2: [22050, 24000, 16000], // MPEG 2
  0: [11025, 12000, 8000], // MPEG 2.5
};

/** Silence in seconds to leave out at the start and at the end of the decoded sound. */
export interface EncoderPadding {
  lead: number;
  tail: number;
}

const NONE: EncoderPadding = { lead: 0, tail: 0 };

function afterId3(bytes: Uint8Array): number {
  if (bytes.length < 10 || bytes[0] !== 0x49 || bytes[1] !== 0x44 || bytes[2] !== 0x33) return 0;
  const size = ((bytes[6] & 0x7f) << 21) | ((bytes[7] & 0x7f) << 14) | ((bytes[8] & 0x7f) << 7);
  const footer = bytes[5] & 0x10 ? 10 : 0;
  return 10 + (size | (bytes[9] & 0x7f)) + footer;
}

const text = (bytes: Uint8Array, at: number, length: number) =>
  String.fromCharCode(...bytes.subarray(at, at + length));

export function encoderPadding(bytes: Uint8Array): EncoderPadding {
  const frame = afterId3(bytes);
  if (frame + 4 > bytes.length || bytes[frame] !== 0xff || (bytes[frame + 1] & 0xe0) !== 0xe0)
    return NONE;
  const version = (bytes[frame + 1] >> 3) & 3;
  const layer3 = ((bytes[frame + 1] >> 1) & 3) === 1;
  const rate = SAMPLE_RATES[version]?.[(bytes[frame + 2] >> 2) & 3];
  if (!layer3 || rate === undefined) return NONE;
  const mono = bytes[frame + 3] >> 6 === 3;
  const sideInfo = version === 3 ? (mono ? 17 : 32) : mono ? 9 : 17;
  const tag = frame + 4 + sideInfo;
  if (tag + 8 > bytes.length || !["Xing", "Info"].includes(text(bytes, tag, 4))) return NONE;
  const flags = bytes[tag + 7];
  const encoder =
    tag +
    8 +
    (flags & 1 ? 4 : 0) +
    (flags & 2 ? 4 : 0) +
    (flags & 4 ? 100 : 0) +
    (flags & 8 ? 4 : 0);
  // the encoder's name, then at 21 its delay and padding, 12 bits each
  const at = encoder + 21;
  if (at + 3 > bytes.length || !/^[A-Za-z]{3}/.test(text(bytes, encoder, 3))) return NONE;
  const delay = (bytes[at] << 4) | (bytes[at + 1] >> 4);
  const padding = ((bytes[at + 1] & 0x0f) << 8) | bytes[at + 2];
  return {
    lead: (delay + DECODER_DELAY) / rate,
    tail: Math.max(0, padding - DECODER_DELAY) / rate,
  };
}
