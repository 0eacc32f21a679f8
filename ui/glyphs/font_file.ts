// Font files as the shaper reads them: TrueType/OpenType as they are, WOFF unpacked to the same
// bytes a TrueType file would hold. (The shaper reads neither WOFF nor WOFF2 itself.)

const WOFF_SIGNATURE = 0x774f4646; // "wOFF"
const WOFF_HEADER = 44;
const WOFF_ENTRY = 20;
const SFNT_ENTRY = 16;

async function inflate(bytes: Uint8Array): Promise<Uint8Array> {
  const stream = new Blob([bytes as BlobPart])
    .stream()
    .pipeThrough(new DecompressionStream("deflate"));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

/** The font as an sfnt (TrueType/OpenType) file; a WOFF file is unpacked, any other kept as is. */
export async function sfntBytes(file: ArrayBuffer): Promise<Uint8Array> {
  const view = new DataView(file);
  const bytes = new Uint8Array(file);
  if (file.byteLength < 4 || view.getUint32(0) !== WOFF_SIGNATURE) return bytes;
  if (file.byteLength < WOFF_HEADER) throw new Error("font file: WOFF header cut short");
  const flavor = view.getUint32(4);
  const numTables = view.getUint16(12);
  if (WOFF_HEADER + numTables * WOFF_ENTRY > file.byteLength)
    throw new Error("font file: WOFF table directory cut short");

  const tables = await Promise.all(
    Array.from({ length: numTables }, async (_, i) => {
      const at = WOFF_HEADER + i * WOFF_ENTRY;
      const tag = view.getUint32(at);
      const offset = view.getUint32(at + 4);
      const compLength = view.getUint32(at + 8);
      const origLength = view.getUint32(at + 12);
      const checksum = view.getUint32(at + 16);
      if (offset + compLength > file.byteLength)
        throw new Error("font file: WOFF table runs past the end");
      const stored = bytes.subarray(offset, offset + compLength);
      const data = compLength < origLength ? await inflate(stored) : stored;
      if (data.length !== origLength) throw new Error("font file: WOFF table of the wrong length");
      return { tag, checksum, data };
    }),
  );

  const padded = (n: number) => (n + 3) & ~3;
  const headerSize = 12 + numTables * SFNT_ENTRY;
  const total = tables.reduce((sum, table) => sum + padded(table.data.length), headerSize);
  const out = new Uint8Array(total);
  const outView = new DataView(out.buffer);
  let power = 1;
  let log = 0;
  while (power * 2 <= numTables) {
    power *= 2;
    log++;
  }
  outView.setUint32(0, flavor);
  outView.setUint16(4, numTables);
  outView.setUint16(6, power * 16);
  outView.setUint16(8, log);
  outView.setUint16(10, numTables * 16 - power * 16);
  let offset = headerSize;
  tables.forEach((table, i) => {
    const at = 12 + i * SFNT_ENTRY;
    outView.setUint32(at, table.tag);
    outView.setUint32(at + 4, table.checksum);
    outView.setUint32(at + 8, offset);
    outView.setUint32(at + 12, table.data.length);
    out.set(table.data, offset);
    offset += padded(table.data.length);
  });
  return out;
}
