// Recitations: the Quran reader's surah 114 and the loopback verse server of test builds.
import { spawn } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import { dirname } from "node:path";
import { fileURLToPath } from "node:url";
import { runOk, waitFor } from "./commands";
import { env } from "./env";
import { track, type Started } from "./processes";
import type { Session } from "./webdriver";

/** The default reciter's recordings of surah 114: the basmala (his 1:1), then its six verses. */
export const SURAH_114_RECORDINGS = [
  "001001",
  "114001",
  "114002",
  "114003",
  "114004",
  "114005",
  "114006",
];

/**
 * A page script that runs `note` once on each media element the page plays, `this` being the
 * element, before its first play.
 */
export const onEachPlayedMedia = (note: string) => `
  const play = HTMLMediaElement.prototype.play;
  HTMLMediaElement.prototype.play = function () {
    if (!this.__noted) {
      this.__noted = true;
      ${note}
    }
    return play.call(this);
  };`;

/**
 * A page script that runs `note` on each sound started on the audio clock, with the start's
 * arguments `when`, `offset` and `duration` and `this` the source.
 */
export const onEachClockStart = (note: string) => `
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (when, offset, duration) {
    ${note}
    return start.call(this, when, offset, duration);
  };`;

/** Opens surah 114 in the page's Quran reader and waits for its six verses. */
export async function openSurah114(session: Session): Promise<void> {
  // the bridge is in the page before the frame has drawn its tabs
  await waitFor("the Quran tab", () =>
    session.execute<boolean>(
      "const tab = document.getElementById('tab-quran'); tab?.click(); return !!tab",
    ),
  );
  await waitFor("the surah list", () =>
    session.execute<boolean>("return document.querySelectorAll('.quran-row').length === 114"),
  );
  await session.execute("document.querySelectorAll('.quran-row')[113].click()");
  await waitFor("the reader of surah 114", () =>
    session.execute<boolean>("return document.querySelectorAll('.verse').length === 6"),
  );
}

/** Why the cases that need the loopback recitation server cannot run on this build. */
export const NOT_A_TEST_BUILD =
  "this build talks to the real recitation server (configure it with" +
  " NOORVIA_RECITATION_SERVER=https://127.0.0.1:<port> and NOORVIA_RECITATION_CA)";

/**
 * Where a test build of the program downloads verse recordings: its build settings
 * NOORVIA_RECITATION_SERVER (a loopback https origin with a port) and NOORVIA_RECITATION_CA,
 * read from the CMake cache of the build that made `env.bin`. Undefined for a build that
 * talks to the real server.
 */
export function recitationTestServer(): { port: number; caFile: string } | undefined {
  const cache = `${dirname(dirname(env.bin))}/CMakeCache.txt`;
  if (!existsSync(cache)) return undefined;
  const text = readFileSync(cache, "utf8");
  const setting = (name: string) => new RegExp(`^${name}:[A-Z]+=(.*)$`, "m").exec(text)?.[1] ?? "";
  const origin = /^https:\/\/127\.0\.0\.1:(\d+)$/.exec(setting("NOORVIA_RECITATION_SERVER"));
  const caFile = setting("NOORVIA_RECITATION_CA");
  return origin && caFile ? { port: Number(origin[1]), caFile } : undefined;
}

const VERSE_SERVER = fileURLToPath(
  new URL("../../../core/tests/data/verse_server.py", import.meta.url),
);
const MAKE_TEST_CA = fileURLToPath(
  new URL("../../../core/tests/data/make_test_ca.sh", import.meta.url),
);

/**
 * The loopback HTTPS verse server on `port`, serving `root` (recordings under
 * root/data/<folder>/), with a fresh CA written where the build expects it. Its output lists
 * the requests ("GET <path> <agent>"); root/rules.json adds delays and cut-off bodies.
 */
export async function startVerseServer(
  root: string,
  port: number,
  caFile: string,
): Promise<Started & { requests(): string[] }> {
  const tls = dirname(caFile);
  await runOk("sh", [MAKE_TEST_CA, tls]);
  const server = track(
    spawn(
      "/usr/bin/python3",
      [
        VERSE_SERVER,
        "--root",
        root,
        "--cert",
        `${tls}/server.crt`,
        "--key",
        `${tls}/server.key`,
        "--port",
        String(port),
      ],
      { stdio: ["ignore", "pipe", "pipe"] },
    ),
    "the verse server",
  );
  await waitFor("the verse server's port", () => server.output().startsWith(`${port}\n`));
  return Object.assign(server, {
    requests: () =>
      server
        .output()
        .split("\n")
        .filter((line) => line.startsWith("GET "))
        .map((line) => line.split(" ")[1]),
  });
}
