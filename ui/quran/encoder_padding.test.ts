import { describe, expect, it } from "vitest";
import { encoderPadding } from "./encoder_padding";

/**
 * The start of an MP3 file: an optional ID3 tag, then a first frame (its header given) whose
 * Info tag names the encoder and carries its delay and padding.
 */
function mp3Start(header: number[], delay: number, padding: number, id3 = 0): Uint8Array {
  const id3Tag = id3
    ? [0x49, 0x44, 0x33, 4, 0, 0, 0, 0, id3 >> 7, id3 & 0x7f, ...Array<number>(id3).fill(0)]
    : [];
  const mono = header[3] >> 6 === 3;
  const sideInfo = Array<number>(mono ? 17 : 32).fill(0);
  const info = [...Array.from("Info", (c) => c.charCodeAt(0)), 0, 0, 0, 0x0f];
  const fields = Array<number>(4 + 4 + 100 + 4).fill(0);
  const encoder = Array.from("LAME3.100", (c) => c.charCodeAt(0));
  const gap = Array<number>(12).fill(0);
  const amounts = [delay >> 4, ((delay & 0x0f) << 4) | (padding >> 8), padding & 0xff];
  return Uint8Array.from([
    ...id3Tag,
    ...header,
    ...sideInfo,
    ...info,
    ...fields,
    ...encoder,
    ...gap,
    ...amounts,
    ...Array<number>(64).fill(0),
  ]);
}

describe("the encoder's silence at a recording's ends", () => {
  it.each([
    // as the test tones are written: 44.1 kHz mono, delay 576, padding 1080
    {
      case: "mono 44.1 kHz",
      bytes: mp3Start([0xff, 0xfb, 0x40, 0xc0], 576, 1080),
      lead: 1105 / 44100,
      tail: 551 / 44100,
    },
    {
      case: "stereo 48 kHz after an ID3 tag",
      bytes: mp3Start([0xff, 0xfb, 0x94, 0x00], 576, 300, 300),
      lead: 1105 / 48000,
      tail: 0,
    },
  ])("$case", ({ bytes, lead, tail }) => {
    const padding = encoderPadding(bytes);
    expect(padding.lead).toBeCloseTo(lead, 9);
    expect(padding.tail).toBeCloseTo(tail, 9);
  });

  it.each([
    {
      case: "no Info tag",
      bytes: Uint8Array.from([0xff, 0xfb, 0x40, 0xc0, ...Array<number>(300).fill(0)]),
    },
    {
      case: "not MP3",
      bytes: Uint8Array.from(Array.from("OggS and more bytes", (c) => c.charCodeAt(0))),
    },
    {
      case: "cut short in the tag",
      bytes: mp3Start([0xff, 0xfb, 0x40, 0xc0], 576, 1080).subarray(0, 60),
    },
  ])("is none with $case", ({ bytes }) => {
    expect(encoderPadding(bytes)).toEqual({ lead: 0, tail: 0 });
  });
});
