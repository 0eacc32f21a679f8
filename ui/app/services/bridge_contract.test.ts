// The page's calls into the core, read from the source, against contract/bridge.json — the same
// file the core's command tables are held to. A renamed command or argument on either side fails
// here instead of as a silent "unknown command" in the running program.
import { readdirSync, readFileSync } from "node:fs";
import { join, relative } from "node:path";
import { fileURLToPath } from "node:url";
import { describe, expect, test } from "vitest";
import { MAX_VERSE_BYTES } from "../../quran/verse_files";
import { BRIDGE_EVENT_NAMES, localFileUrl } from "./bridge";

const uiRoot = fileURLToPath(new URL("../..", import.meta.url));
const contract = JSON.parse(readFileSync(join(uiRoot, "../contract/bridge.json"), "utf8")) as {
  commands: Record<string, string[]>;
  events: string[];
  alarmKeys: string[];
  localFileUrlPrefix: string;
  maxVerseBytes: number;
};

function sourceFiles(dir: string): string[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    if (entry.name === "node_modules" || entry.name === "dist") return [];
    const path = join(dir, entry.name);
    if (entry.isDirectory()) return sourceFiles(path);
    return /\.tsx?$/.test(entry.name) && !/\.test\.tsx?$/.test(entry.name) ? [path] : [];
  });
}

interface Call {
  file: string;
  name: string;
  keys: string[] | null; // null when the arguments are not an object literal
}

/** Keys of an object literal's source: `a: x, b, c: f(y)` → a, b, c (nesting one level deep). */
function literalKeys(body: string): string[] {
  let depth = 0;
  let part = "";
  const parts: string[] = [];
  for (const ch of body) {
    if ("([{".includes(ch)) depth++;
    if (")]}".includes(ch)) depth--;
    if (ch === "," && depth === 0) {
      parts.push(part);
      part = "";
    } else part += ch;
  }
  parts.push(part);
  return parts.map((p) => p.trim().split(/[:\s]/)[0]).filter((k) => k !== "");
}

function callsIn(pattern: RegExp): Call[] {
  return sourceFiles(uiRoot).flatMap((file) => {
    const text = readFileSync(file, "utf8");
    return [...text.matchAll(pattern)].map((m) => ({
      file: relative(uiRoot, file),
      name: m[1],
      // No arguments at all: none; an object literal: its keys; anything else cannot be read here.
      keys: m[2] === ")" ? [] : m[3] === undefined ? null : literalKeys(m[3]),
    }));
  });
}

const commandCalls = callsIn(
  /\b(?:invoke|invokeCommand)\(\s*"([^"]+)"\s*(?:(\))|,\s*\{([^}]*)\})?/g,
);
const listenCalls = callsIn(/\blisten\(\s*"([^"]+)"()()/g);

describe("the page's bridge calls keep to the contract", () => {
  test("the scan finds the calls it is meant to check", () => {
    const names = new Set(commandCalls.map((c) => c.name));
    for (const known of ["set_schedule", "play_adhan", "download_recitation", "recitation_paths"]) {
      expect(names).toContain(known);
    }
  });

  test("every command called exists, with exactly the contract's argument names", () => {
    const wrong = commandCalls.flatMap((call) => {
      const expected = contract.commands[call.name];
      if (expected === undefined) return [`${call.file}: unknown command ${call.name}`];
      if (call.keys === null) return [];
      const extra = call.keys.filter((k) => !expected.includes(k));
      const missing = expected.filter((k) => !call.keys!.includes(k));
      return extra.length + missing.length === 0
        ? []
        : [`${call.file}: ${call.name} extra [${extra.join(",")}] missing [${missing.join(",")}]`];
    });
    expect(wrong).toEqual([]);
  });

  test("every event listened for is one the core sends", () => {
    const heard = [...BRIDGE_EVENT_NAMES, ...listenCalls.map((c) => c.name)];
    expect(heard.filter((e) => !contract.events.includes(e))).toEqual([]);
  });

  test("the alarm record, the local-file address and the verse bound have the contract's shape", () => {
    const bridgeSource = readFileSync(join(uiRoot, "app/services/bridge.ts"), "utf8");
    const alarmBody = /export interface Alarm \{([^}]*)\}/.exec(bridgeSource)![1];
    const alarmKeys = [...alarmBody.matchAll(/^\s*(\w+)\??:/gm)].map((m) => m[1]);
    expect(alarmKeys).toEqual(contract.alarmKeys);
    expect(localFileUrl("/home/u/r/001001.mp3")).toMatch(
      new RegExp(`^${contract.localFileUrlPrefix}`),
    );
    expect(MAX_VERSE_BYTES).toBe(contract.maxVerseBytes);
  });
});
