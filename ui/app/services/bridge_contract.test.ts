// The page's side of contract/bridge.json, the file the core's command tables are held to too.
// The compiler checks every call's name, arguments and answer against the types written from
// the contract; what is left for run time is whether those types are current, the values the
// contract fixes, and that the generator refuses a contract it cannot read.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { describe, expect, test } from "vitest";
import { MAX_VERSE_BYTES } from "../../quran/verse_files";
import { createFakeNativeHost } from "../testing/fake_native_host";
import { createBridge, localFileUrl } from "./bridge";

const repoRoot = fileURLToPath(new URL("../../..", import.meta.url));
const generator = join(repoRoot, "tools/gen_bridge_contract.py");
const contractText = readFileSync(join(repoRoot, "contract/bridge.json"), "utf8");
const contract = JSON.parse(contractText) as { localFileUrlPrefix: string; maxVerseBytes: number };

/** The generator's exit status and complaint, for the tree's contract or another one. */
function runGenerator(contractJson?: string): { status: number; stderr: string } {
  const dir = contractJson === undefined ? null : mkdtempSync(join(tmpdir(), "contract-"));
  const args = [generator, "--check"];
  if (dir) {
    writeFileSync(join(dir, "bridge.json"), contractJson!);
    args.push("--contract", join(dir, "bridge.json"));
  }
  try {
    execFileSync("python3", args, { encoding: "utf8", stdio: ["ignore", "pipe", "pipe"] });
    return { status: 0, stderr: "" };
  } catch (error) {
    const failed = error as { status: number; stderr: string };
    return { status: failed.status, stderr: failed.stderr };
  } finally {
    if (dir) rmSync(dir, { recursive: true });
  }
}

describe("the bridge's contract", () => {
  test("the types and names written from it are current", () => {
    expect(runGenerator()).toEqual({ status: 0, stderr: "" });
  });

  test.each([
    ["an unknown type", ["commands", "play_adhan", "answer"], "Sound", "unknown type `Sound`"],
    ["an unreadable type", ["events", "adhan"], "Alarm |", "ends where a type was expected"],
    ["an unclosed group", ["events", "adhan"], "(Alarm", "`(` without `)`"],
    [
      "a command without its answer",
      ["commands", "stop_adhan"],
      { args: {} },
      "`args` and `answer`",
    ],
    ["a note on nothing", ["events", "// gone"], "no such event", "a note on `gone`"],
    ["a key the notation has not", ["records", "Alarm", "a-b"], "string", "`a-b` is not a key"],
  ])("refuses %s, naming where", (_, path, value, complaint) => {
    const edited = JSON.parse(contractText) as Record<string, unknown>;
    let at = edited;
    for (const key of path.slice(0, -1)) at = at[key] as Record<string, unknown>;
    at[path.at(-1)!] = value;
    const { status, stderr } = runGenerator(JSON.stringify(edited));
    expect(status).toBe(1);
    expect(stderr).toContain(path.slice(0, -1).join("."));
    expect(stderr).toContain(complaint);
  });

  test("two names that would make the same C++ constant are refused", () => {
    const edited = JSON.parse(contractText) as { events: Record<string, string> };
    edited.events["adhan_state"] = "boolean";
    const { status, stderr } = runGenerator(JSON.stringify(edited));
    expect(status).toBe(1);
    expect(stderr).toContain("`adhan_state` and `adhan-state` are both ADHAN_STATE");
  });

  test("a key written twice is refused, not read as the last one", () => {
    const twice = contractText.replace(
      '"commands": {',
      '"commands": {\n    "stop_adhan": { "args": { "sound": "string" }, "answer": "null" },',
    );
    const { status, stderr } = runGenerator(twice);
    expect(status).toBe(1);
    expect(stderr).toContain("`stop_adhan` is there twice");
  });

  test("the local-file address and the verse bound are the contract's", () => {
    expect(localFileUrl("/home/u/r/001001.mp3")).toMatch(
      new RegExp(`^${contract.localFileUrlPrefix}`),
    );
    expect(MAX_VERSE_BYTES).toBe(contract.maxVerseBytes);
  });
});

// Compiled, never run: each line must fail to typecheck, or `tsc` reports the unused directive.
export function callsTheCompilerRefuses(bridge = createBridge()) {
  // @ts-expect-error a command the core does not have
  void bridge.invoke("play_adhaan", { sound: null });
  // @ts-expect-error an argument left out
  void bridge.invoke("set_tray_tooltip", {});
  // @ts-expect-error an argument of the wrong type
  void bridge.invoke("download_recitation", { key: "k", reciter: "r", folder: "f", files: "x" });
  // @ts-expect-error a key the command does not take
  void bridge.invoke("stop_adhan", { sound: null });
  // @ts-expect-error a command with arguments called without them
  void bridge.invoke("recitation_paths");
  void bridge.invoke("is_adhan_playing").then((playing) => {
    // @ts-expect-error the answer is a boolean (or null outside the program)
    playing satisfies string;
  });
  // @ts-expect-error an event the core never sends
  void bridge.listen("adhan-started", () => {});
  void bridge.listen("recitation-progress", (progress) => {
    // @ts-expect-error the payload is a RecitationProgress
    progress satisfies string;
  });
  // The tests' stand-in for the host is held to the same names and payloads.
  // @ts-expect-error an answer for a command the core does not have
  const host = createFakeNativeHost({ is_adhan_playng: true });
  // @ts-expect-error a payload of the wrong type
  host.emit("adhan-state", "playing");
}
