// A real update: a per-user 0.9.0 tree is offered 0.9.1 by a loopback HTTPS server, installs
// it, relaunches on it and keeps its settings; "later" puts the offer away until a restart.
import { mkdirSync, readdirSync, readlinkSync, writeFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { afterEach, beforeAll, expect, test } from "vitest";
import { DEFAULT_SETTINGS, SETTINGS_KEY } from "../../ui/app/models/settings";
import { formatDigits } from "../../ui/prayer/format";
import { stopEverything } from "./harness/cleanup";
import { waitFor } from "./harness/commands";
import { NotificationMonitor } from "./harness/notifications";
import { programPids } from "./harness/processes";
import { Session } from "./harness/webdriver";
import { mainWindow } from "./harness/windows";
import { CAIRO } from "./stored_city";
import {
  archive,
  prepareReleases,
  installTree090,
  offer,
  PROGRAM,
  serveUpdates,
  stopInstalled,
  TREE_PARENT,
} from "./update_fixture";

const OUT = fileURLToPath(new URL("../out", import.meta.url));
const STORED = { ...DEFAULT_SETTINGS, location: CAIRO };

let session: Session | undefined;

beforeAll(prepareReleases, 1_800_000);

afterEach(async () => {
  await session?.end();
  session = undefined;
  await stopInstalled();
  await stopEverything();
});

async function startInstalled(): Promise<Session> {
  session = await Session.start([], PROGRAM, PROGRAM);
  return session;
}

/** Ends the program and starts the installed one again, as the user would. */
async function restartInstalled(): Promise<Session> {
  await session?.end();
  session = undefined;
  await stopInstalled();
  return startInstalled();
}

/** The text of the first element matching `selector`, or undefined while there is none. */
const textOf = async (s: Session, selector: string) =>
  (await s.execute<string | null>(
    "return document.querySelector(arguments[0])?.textContent ?? null",
    [selector],
  )) ?? undefined;
const promptText = (s: Session) => textOf(s, ".update-card");
// the first check runs 8 s after the page mounts
const waitForPrompt = (s: Session) => waitFor("the update prompt", () => promptText(s), 20_000);

test("تحديث الآن: 0.9.0 downloads 0.9.1, relaunches on it and keeps the stored city", async () => {
  await installTree090();
  // held back a moment so that the download's progress is on screen
  offer("0.9.1", { delay_ms: { [`/${archive("0.9.1")}`]: 1500 } });
  const server = await serveUpdates();

  const s = await startInstalled();
  await s.execute("localStorage.setItem(arguments[0], arguments[1])", [
    SETTINGS_KEY,
    JSON.stringify(STORED),
  ]);
  await s.navigate(await s.execute<string>("return location.href"));
  const offered = await waitForPrompt(s);
  expect(offered).toContain("يتوفر تحديث جديد");
  expect(offered).toContain(`نورفيا ${formatDigits("0.9.1", "arab")}`);
  mkdirSync(OUT, { recursive: true });
  writeFileSync(`${OUT}/update-prompt.png`, await s.screenshot());

  await s.click(".update-card .primary-button");
  const progress = await waitFor("the download's progress", () => textOf(s, ".update-progress"));
  expect(progress).toContain("جارٍ تنزيل التحديث");

  // the old process ends and the new tree's program starts in its place, with its window
  const relaunched = await waitFor(
    "the relaunched program",
    () => programPids(PROGRAM).find((p) => p !== s.pid),
    30_000,
  );
  expect(server.requests()).toContain(`/${archive("0.9.1")}`);
  expect(readlinkSync(`/proc/${relaunched}/exe`)).toBe(PROGRAM);
  await waitFor(
    "the relaunched window shown",
    async () => (await mainWindow(relaunched))?.mapped,
    20_000,
  );
  await waitFor(
    "the replaced tree removed",
    () => readdirSync(TREE_PARENT).join() === "noorvia",
    20_000,
  );

  // the program on disk now says it is 0.9.1, and has the city chosen under 0.9.0
  offer("0.9.2");
  const updated = await restartInstalled();
  expect(await updated.invoke("plugin:updater|check")).toMatchObject({
    ok: true,
    value: { version: "0.9.2", currentVersion: "0.9.1" },
  });
  expect(await waitFor("the city on the home screen", () => textOf(updated, ".city-button"))).toBe(
    CAIRO.name,
  );
}, 180_000);

test("found while the window is hidden: a notification in the user's digits, the prompt with the release's notes waiting", async () => {
  await installTree090();
  offer("0.9.1", {}, "إصلاح تنبيه الفجر\nبحث أسرع في المصحف");
  await serveUpdates();
  const monitor = await NotificationMonitor.start();

  session = await Session.start(["--hidden"], PROGRAM, PROGRAM);
  const notice = await monitor.waitFor("نورفيا: يتوفر تحديث جديد", 20_000);
  expect(notice.body).toBe(`النسخة ${formatDigits("0.9.1", "arab")} جاهزة. افتح البرنامج للتحديث.`);
  expect(await promptText(session)).toContain(`نورفيا ${formatDigits("0.9.1", "arab")}`);
  expect(await textOf(session, ".update-notes")).toBe("إصلاح تنبيه الفجر\nبحث أسرع في المصحف");
  await monitor.stop();
}, 120_000);

test("لاحقاً puts the offer away until the program starts again", async () => {
  await installTree090();
  offer("0.9.1");
  await serveUpdates();

  const s = await startInstalled();
  await waitForPrompt(s);
  await s.click(".update-card .secondary-button");
  expect(await promptText(s)).toBeUndefined();
  // the server still offers it
  expect(await s.invoke("plugin:updater|check")).toMatchObject({
    ok: true,
    value: { version: "0.9.1", currentVersion: "0.9.0" },
  });

  const restarted = await restartInstalled();
  expect(await waitForPrompt(restarted)).toContain(formatDigits("0.9.1", "arab"));
}, 120_000);
