import { readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import { fontTerms, nameTable, QURAN_FONT_FILE } from "./font_terms";

// A minimal sfnt holding only a name table with the given Windows English strings.
function fontWithNames(names: Record<number, string>): Buffer {
  const entries = Object.entries(names).map(([id, text]) => ({
    id: Number(id),
    bytes: Buffer.from(text, "utf16le").swap16(),
  }));
  const header = Buffer.alloc(12 + 16);
  header.writeUInt16BE(1, 4);
  header.write("name", 12, "latin1");
  header.writeUInt32BE(header.length, 20);
  const table = Buffer.alloc(6 + 12 * entries.length);
  table.writeUInt16BE(entries.length, 2);
  table.writeUInt16BE(table.length, 4);
  let offset = 0;
  entries.forEach(({ id, bytes }, i) => {
    const record = 6 + 12 * i;
    [3, 1, 0x409, id, bytes.length, offset].forEach((value, at) =>
      table.writeUInt16BE(value, record + 2 * at),
    );
    offset += bytes.length;
  });
  return Buffer.concat([header, table, ...entries.map((entry) => entry.bytes)]);
}

describe("the Quran font's terms", () => {
  it("are the shipped font's own name, copyright and licence agreement, whole", () => {
    const font = readFileSync(QURAN_FONT_FILE);
    const terms = fontTerms(font);
    expect(terms.startsWith("KFGQPC HAFS Uthmanic Script Regular\n\nVersion 2.2")).toBe(true);
    expect(terms).toContain("copyrighted, (2010), King Fahd Glorious Quran Printing Complex.");
    expect(terms).toContain("ELECTRONIC END-USER LICENSE AGREEMENT");
    expect(terms).toContain('The Font Software is provided "AS IS"');
    expect(terms).not.toMatch(/\r/);
  });

  it("are read from Windows English entries and refused when the font has no licence", () => {
    const font = fontWithNames({
      4: "Face",
      13: "Use freely.\r\nKeep this.",
      14: "https://x.example",
    });
    expect(fontTerms(font)).toBe("Face\n\nUse freely.\nKeep this.\n\nhttps://x.example\n");
    expect(() => fontTerms(fontWithNames({ 4: "Face" }))).toThrow(/no licence/);
    expect(() => nameTable(Buffer.alloc(12))).toThrow(/no name table/);
  });
});
