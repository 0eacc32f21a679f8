// Unit tests stay offline: a text drawn from outlines reads the shipped font files from disk
// instead of asking a server for them.
import { useFontSource } from "./glyphs/face_loader";
import { fontFetch } from "./glyphs/testing";

useFontSource(fontFetch);
