// Builds the interface into a temporary folder (or takes the build named by NOORVIA_UI_DIST,
// which e2e/browser/run makes once for all its files), serves it on loopback and opens
// Debian's Chromium on it: what the screenshot script and the browser cases share.
import { execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, statSync } from "node:fs";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { extname, join, normalize, resolve } from "node:path";
import { fileURLToPath } from "node:url";

export { CAIRO, MAKKAH } from "./places.mjs";

export const root = resolve(fileURLToPath(new URL("../..", import.meta.url)));
const ui = join(root, "ui");
const { chromium } = createRequire(join(ui, "package.json"))("playwright-core");

const TYPES = {
  ".html": "text/html",
  ".js": "text/javascript",
  ".css": "text/css",
  ".woff2": "font/woff2",
  ".woff": "font/woff",
  ".wasm": "application/wasm",
  ".ttf": "font/ttf",
  ".txt": "text/plain; charset=utf-8",
  ".jpg": "image/jpeg",
  ".png": "image/png",
  ".svg": "image/svg+xml",
};

function build(env) {
  const dist = mkdtempSync(join(tmpdir(), "noorvia-ui-"));
  execFileSync("npx", ["vite", "build", "--outDir", dist, "--emptyOutDir", "--logLevel", "warn"], {
    cwd: ui,
    stdio: "inherit",
    env: { ...process.env, ...env },
  });
  return dist;
}

function serve(dir) {
  const server = createServer((req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, "http://localhost").pathname));
    const file = join(dir, path === "/" ? "index.html" : path);
    if (!file.startsWith(dir + "/") || !statSync(file, { throwIfNoEntry: false })?.isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, {
      "Content-Type": TYPES[extname(file)] ?? "application/octet-stream",
    });
    res.end(readFileSync(file));
  });
  return new Promise((ok) => server.listen(0, "127.0.0.1", () => ok(server)));
}

/** { base, browser, close } for a build of the interface; `env` reaches a fresh build. */
export async function openBuiltUi(env = {}) {
  const shared = Object.keys(env).length === 0 ? process.env.NOORVIA_UI_DIST : undefined;
  const dist = shared || build(env);
  const server = await serve(dist);
  const browser = await chromium.launch({
    executablePath: "/usr/bin/chromium",
    args: [
      "--no-sandbox",
      "--disable-gpu",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      "--no-first-run",
    ],
  });
  return {
    base: `http://127.0.0.1:${server.address().port}/`,
    browser,
    async close() {
      await browser.close();
      server.close();
      if (!shared) rmSync(dist, { recursive: true, force: true });
    },
  };
}

/** Where screenshots go: NOORVIA_SHOTS, or a new temporary folder. */
export function shotsFolder() {
  const shots = process.env.NOORVIA_SHOTS || mkdtempSync(join(tmpdir(), "noorvia-shots-"));
  mkdirSync(shots, { recursive: true });
  return shots;
}

/** A 460×780 page in a context of its own; `errors` collects the page's errors. */
export async function openPage(browser) {
  const context = await browser.newContext({
    viewport: { width: 460, height: 780 },
  });
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  return { page, errors };
}

/**
 * A 460×780 page whose clock stands still at `time`, started with `settings` stored, on its
 * home screen; `errors` collects the page's errors and `fetched` every URL it asked for.
 */
export async function openHome(browser, base, time, settings) {
  const { page, errors } = await openPage(browser);
  const fetched = [];
  page.on("request", (request) => fetched.push(request.url()));
  await page.clock.setFixedTime(time);
  await page.addInitScript((stored) => {
    localStorage.setItem("noorvia-desktop-settings", JSON.stringify(stored));
  }, settings);
  await page.goto(base);
  await page.locator(".home").waitFor();
  return { page, errors, fetched };
}
