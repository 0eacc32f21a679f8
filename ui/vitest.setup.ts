// Unit tests stay offline: a text drawn from outlines reads the shipped font files from disk
// instead of asking a server for them. In a page, every text with marks a test shows must be
// drawn by the shaper.
import { afterEach, beforeEach } from "vitest";
import { useFontSource } from "./glyphs/face_loader";
import { fontFetch, watchForPlainMarks } from "./glyphs/testing";

useFontSource(fontFetch);

if (typeof document !== "undefined") {
  let watch: { stop: () => void } | undefined;
  beforeEach(() => {
    watch = watchForPlainMarks(document.documentElement);
  });
  afterEach(() => {
    const ended = watch;
    watch = undefined;
    ended?.stop();
  });
}
