// A page script flooding the bridge: 3,000 call messages of 1 MiB each, posted through whatever
// door the page's world has to the core. Reports the peak RSS and PSS of the program and of
// its web process while the flood runs, and how late the window comes up for an adhan that
// falls due during the flood, beside the same adhan with no flood in the same run:
//   E2E_BENCH=1 e2e/desktop/run bridge_flood
import { readFileSync } from "node:fs";
import { afterEach, expect, test } from "vitest";
import { stopEverything } from "../e2e/desktop/harness/cleanup";
import { run, toneForCases, waitFor } from "../e2e/desktop/harness/commands";
import { webProcessOf } from "../e2e/desktop/harness/processes";
import { Session } from "../e2e/desktop/harness/webdriver";
import { mainWindow } from "../e2e/desktop/harness/windows";
import { medianOf } from "./timing";

const RUNS = 3;
const MESSAGES = 3000;
const MESSAGE_UNITS = 1 << 20;
// Far enough ahead that the flood is under way when the adhan falls due.
const ADHAN_AFTER_MS = 1500;

afterEach(stopEverything);
const tone = toneForCases("flood-tone.mp3", 440, ["-ac", "2", "-ar", "44100"]);

function memoryMiB(pid: number): { rss: number; pss: number } {
  try {
    const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
    const field = (name: string) =>
      Number(new RegExp(`^${name}:\\s+(\\d+) kB`, "m").exec(rollup)![1]) / 1024;
    return { rss: field("Rss"), pss: field("Pss") };
  } catch {
    return { rss: 0, pss: 0 };
  }
}

/** The kernel's record of the process's peak resident size, which no sampling gap can miss. */
function peakRssMiB(pid: number): number {
  return Number(/^VmHWM:\s+(\d+) kB/m.exec(readFileSync(`/proc/${pid}/status`, "utf8"))![1]) / 1024;
}

// Posts every message from a task of its own, so this script returns at once. A page world
// that holds the handler posts to it straight; otherwise the bridge's call event is the door.
// Sustained, the flood then posts a new message for each one answered, keeping the bridge's
// bound full until `sustainMs` from its start (the handler, which answers nothing the page can
// see, gets the burst alone).
const FLOOD = `
  const [count, units, sustainMs] = arguments;
  const pad = "x".repeat(units - 64);
  const started = Date.now();
  let next = 1000000;
  const handler = window.webkit?.messageHandlers?.noorvia;
  const post = () => {
    const text = '{"id":' + next++ + ',"cmd":"is_adhan_playing","args":{"p":"' + pad + '"}}';
    if (handler) {
      handler.postMessage(text);
      window.__floodPosted++;
    } else if (window.dispatchEvent(new CustomEvent("noorvia-call", { detail: text, cancelable: true })))
      window.__floodPosted++;
  };
  window.__floodDone = 0;
  window.__floodPosted = 0;
  window.addEventListener("noorvia-answer", (event) => {
    const [id, ok] = JSON.parse(event.detail);
    if (id < 1000000 || !ok) return;
    if (Date.now() - started < sustainMs) post();
    else window.__floodDone ||= Date.now();
  });
  setTimeout(() => {
    for (let i = 0; i < count; i++) post();
    if (!sustainMs || handler) window.__floodDone = Date.now();
  }, 0);`;

type Flood = "none" | "burst" | "sustained";
const SUSTAIN_MS = 6000;
const FLOOD_LABELS: Record<Flood, string> = {
  none: "no flood",
  burst: `a burst of ${MESSAGES} × 1 MiB`,
  sustained: `the burst, then one more for each answered, ${SUSTAIN_MS / 1000} s`,
};

interface Outcome {
  windowLateMs: number;
  posted: number;
  program: { rss: number; pss: number; hwm: number };
  web: { rss: number; pss: number; hwm: number };
}

async function adhanUnder(flood: Flood): Promise<Outcome> {
  const session = await Session.start(["--hidden"]);
  await session.navigate("app://main/e2e-blank");
  const web = await waitFor("the web process", () => webProcessOf(session.pid));
  const windowId = (await waitFor("the hidden window", () => mainWindow(session.pid))).id;
  expect(
    await session.invoke("set_preferences", { prefs: { volume: 0.5, showWindowOnAdhan: true } }),
  ).toEqual({ ok: true, value: null });
  const triggerAt = Date.now() + ADHAN_AFTER_MS;
  const alarm = {
    id: 77,
    triggerAt,
    kind: "adhan",
    event: "maghrib",
    title: "أذان",
    body: "",
    sound: tone(),
    url: null,
  };
  expect(await session.invoke("set_schedule", { alarms: [alarm] })).toEqual({ ok: true, value: 1 });
  if (flood !== "none")
    await session.execute(FLOOD, [MESSAGES, MESSAGE_UNITS, flood === "sustained" ? SUSTAIN_MS : 0]);

  const peak = { program: { rss: 0, pss: 0 }, web: { rss: 0, pss: 0 } };
  const sample = () => {
    for (const [which, pid] of [
      ["program", session.pid],
      ["web", web],
    ] as const) {
      const now = memoryMiB(pid);
      peak[which].rss = Math.max(peak[which].rss, now.rss);
      peak[which].pss = Math.max(peak[which].pss, now.pss);
    }
  };
  let shownAt = 0;
  while (!shownAt) {
    sample();
    const info = await run("xwininfo", ["-id", windowId]);
    if (/Map State: IsViewable/.test(info.stdout)) shownAt = Date.now();
    else if (Date.now() > triggerAt + 30_000) throw new Error("the window never came up");
  }
  // The flood may outlast the adhan: memory is watched until it is over and answered.
  if (flood !== "none")
    await waitFor(
      "the flood posted and answered",
      async () => {
        sample();
        if (!(await session.execute<number>("return window.__floodDone ?? 0"))) return false;
        return (await session.invoke("is_adhan_playing")).ok;
      },
      120_000,
      50,
    );
  sample();
  const outcome = {
    windowLateMs: shownAt - triggerAt,
    posted: await session.execute<number>("return window.__floodPosted ?? 0"),
    program: { ...peak.program, hwm: peakRssMiB(session.pid) },
    web: { ...peak.web, hwm: peakRssMiB(web) },
  };
  await session.invoke("stop_adhan");
  await stopEverything();
  return outcome;
}

const load = () => readFileSync("/proc/loadavg", "utf8").split(" ").slice(0, 3).join(" ");

test("an adhan and the program's memory under a flood of 1 MiB messages from the page", async () => {
  for (const flood of ["none", "burst", "sustained"] as const) {
    const outcomes: Outcome[] = [];
    for (let i = 0; i < RUNS; i++) outcomes.push(await adhanUnder(flood));
    const m = (pick: (o: Outcome) => number) => Math.round(medianOf(outcomes.map(pick)));
    console.log(
      `${FLOOD_LABELS[flood]} (load ${load()}), medians of ${RUNS}: ` +
        `window ${m((o) => o.windowLateMs)} ms after the adhan's instant ` +
        `(${outcomes.map((o) => o.windowLateMs).join(", ")}); ` +
        `program peak RSS ${m((o) => o.program.hwm)} MiB, PSS ${m((o) => o.program.pss)} MiB; ` +
        `web process peak RSS ${m((o) => o.web.hwm)} MiB, PSS ${m((o) => o.web.pss)} MiB; ` +
        `${m((o) => o.posted)} messages let through the bridge`,
    );
  }
}, 600_000);
