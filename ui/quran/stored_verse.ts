// Plays a stored verse recording straight from disk. The media element does not take the
// local-file scheme as its source, so the recording is handed to it through a MediaSource fed
// with the local-file answer as it is read: the page never holds the file whole, and a file
// above the bound of one verse is refused before its body is read.
import { MAX_VERSE_BYTES } from "./verse_files";

const MPEG_AUDIO = "audio/mpeg";

// What is being read for each address handed out, to stop it when the address is given back.
const reading = new Map<string, AbortController>();

function appended(buffer: SourceBuffer, chunk: Uint8Array): Promise<void> {
  return new Promise((resolve, reject) => {
    buffer.addEventListener("updateend", () => resolve(), { once: true });
    buffer.addEventListener("error", () => reject(new Error("append")), { once: true });
    buffer.appendBuffer(chunk as Uint8Array<ArrayBuffer>);
  });
}

async function feed(source: MediaSource, url: string, signal: AbortSignal): Promise<void> {
  const buffer = source.addSourceBuffer(MPEG_AUDIO);
  buffer.mode = "sequence";
  const response = await fetch(url, { signal });
  const announced = Number(response.headers.get("Content-Length") ?? "0");
  if (!response.ok || !response.body || announced > MAX_VERSE_BYTES)
    throw new Error(`refused ${response.status} ${announced}`);
  const reader = response.body.getReader();
  let received = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    received += value.byteLength;
    if (received > MAX_VERSE_BYTES) {
      void reader.cancel();
      throw new Error("larger than a verse");
    }
    await appended(buffer, value);
  }
  source.endOfStream();
}

/** The address a media element plays the stored recording at `url` from. */
export function openStoredVerse(url: string): Promise<string> {
  const source = new MediaSource();
  const playable = URL.createObjectURL(source);
  const control = new AbortController();
  reading.set(playable, control);
  // opened each time an element takes the address (again after it let go): read from the start
  source.addEventListener("sourceopen", () => {
    feed(source, url, control.signal).catch(() => {
      // an element still attached learns of it through its own error event
      if (!control.signal.aborted && source.readyState === "open") source.endOfStream("network");
    });
  });
  return Promise.resolve(playable);
}

/** Gives back an address `openStoredVerse` handed out, ending what it still reads. */
export function releaseStoredVerse(playable: string): void {
  reading.get(playable)?.abort();
  reading.delete(playable);
  URL.revokeObjectURL(playable);
}
