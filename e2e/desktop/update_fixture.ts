// The two releases an update moves between, as the update case, its benchmark and the
// gallery's update prompt use them: built once per run by e2e/desktop/update-releases
// (throw-away signing key, loopback endpoint), a per-user 0.9.0 tree unpacked from its archive,
// and the loopback server that offers the 0.9.1 package.
import { spawn } from "node:child_process";
import {
  cpSync,
  existsSync,
  mkdirSync,
  readdirSync,
  readFileSync,
  rmSync,
  writeFileSync,
} from "node:fs";
import { createServer } from "node:net";
import { fileURLToPath } from "node:url";
import { waitFor } from "./harness/commands";
import { env } from "./harness/env";
import { programPids } from "./harness/processes";
import { startVerseServer } from "./harness/recitation";

const REPO = fileURLToPath(new URL("../..", import.meta.url));
const RELEASES = `${env.work}/update`;
const SERVED = `${env.work}/update-served`;
export const TREE_PARENT = `${env.work}/home/.local/lib`;
export const PROGRAM = `${TREE_PARENT}/noorvia/noorvia-desktop`;
const PLATFORM = `linux-${process.arch === "x64" ? "x86_64" : process.arch}`;
export const archive = (version: string) => `noorvia-${version}-${PLATFORM}.tar.gz`;
export const packagePath = `${RELEASES}/0.9.1/${archive("0.9.1")}`;

let port = 0;

function freePort(): Promise<number> {
  return new Promise((ok, fail) => {
    const server = createServer().listen(0, "127.0.0.1", () => {
      const { port } = server.address() as { port: number };
      server.close(() => ok(port));
    });
    server.on("error", fail);
  });
}

function runToEnd(cmd: string, args: string[]): Promise<void> {
  const child = spawn(cmd, args, { stdio: ["ignore", "inherit", "inherit"] });
  return new Promise((ok, fail) =>
    child.on("exit", (code) =>
      code === 0 ? ok() : fail(new Error(`${cmd}: status ${String(code)}`)),
    ),
  );
}

/**
 * Builds both releases for a server on a fresh loopback port, once per run: a later file of
 * the same run takes them as built. Returns the seconds it took.
 */
export async function buildReleases(): Promise<number> {
  const built = `${RELEASES}/port`;
  if (existsSync(built)) {
    port = Number(readFileSync(built, "utf8"));
    return 0;
  }
  port = await freePort();
  const started = Date.now();
  await runToEnd(`${REPO}/e2e/desktop/update-releases`, [RELEASES, String(port)]);
  writeFileSync(built, String(port));
  return (Date.now() - started) / 1000;
}

/** For a test file's `beforeAll`: the releases, built or taken as built, with the time it took. */
export async function prepareReleases(): Promise<void> {
  const seconds = await buildReleases();
  if (seconds > 0) console.log(`update releases 0.9.0 and 0.9.1 built in ${seconds.toFixed(0)} s`);
}

/**
 * A fresh per-user 0.9.0 tree, as a user unpacks the release. The folder that holds it is
 * emptied, not replaced: it may be a file system of its own.
 */
export async function installTree090(): Promise<void> {
  mkdirSync(TREE_PARENT, { recursive: true });
  for (const entry of readdirSync(TREE_PARENT))
    rmSync(`${TREE_PARENT}/${entry}`, { recursive: true, force: true });
  await runToEnd("tar", ["-xzf", `${RELEASES}/0.9.0/${archive("0.9.0")}`, "-C", TREE_PARENT]);
}

/**
 * The server's manifest offers `version` (always the 0.9.1 package) with the release's `notes`
 * when given; `rules` are the server's faults (see core/tests/data/verse_server.py).
 */
export function offer(version: string, rules: object = {}, notes?: string): void {
  mkdirSync(SERVED, { recursive: true });
  cpSync(packagePath, `${SERVED}/${archive("0.9.1")}`);
  const manifest = JSON.parse(readFileSync(`${RELEASES}/0.9.1/latest.json`, "utf8")) as {
    version: string;
    notes?: string;
  };
  manifest.version = version;
  if (notes !== undefined) manifest.notes = notes;
  writeFileSync(`${SERVED}/latest.json`, JSON.stringify(manifest));
  writeFileSync(`${SERVED}/rules.json`, JSON.stringify(rules));
}

/** The loopback update server (with the CA the releases were built to trust). */
export function serveUpdates() {
  return startVerseServer(SERVED, port, `${RELEASES}/tls/ca.crt`);
}

/** Ends every program running from the installed tree (driver sessions leave theirs). */
export async function stopInstalled(): Promise<void> {
  for (const pid of programPids(PROGRAM)) process.kill(pid, "SIGKILL");
  await waitFor("the installed program to be gone", () => programPids(PROGRAM).length === 0);
}
