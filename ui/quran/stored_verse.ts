// Reads a stored verse recording from disk through the local-file scheme, whole, to be decoded:
// a file above the bound of one verse is refused before its body is read, or as soon as it
// grows past it.
import { MAX_VERSE_BYTES } from "./verse_files";

export async function readStoredVerse(url: string, signal: AbortSignal): Promise<ArrayBuffer> {
  const response = await fetch(url, { signal });
  const announced = Number(response.headers.get("Content-Length") ?? "0");
  if (!response.ok || !response.body || announced > MAX_VERSE_BYTES)
    throw new Error(`refused ${response.status} ${announced}`);
  const reader = response.body.getReader();
  const chunks: Uint8Array[] = [];
  let received = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    received += value.byteLength;
    if (received > MAX_VERSE_BYTES) {
      void reader.cancel();
      throw new Error("larger than a verse");
    }
    chunks.push(value);
  }
  const whole = new Uint8Array(received);
  let at = 0;
  for (const chunk of chunks) {
    whole.set(chunk, at);
    at += chunk.byteLength;
  }
  return whole.buffer;
}
