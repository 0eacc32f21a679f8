// Quitting from the tray under load, click to process end: with 200 notifications stuck on a
// stopped notification server, and right after 2,000 alarms fell due at once. Runs inside the
// desktop harness:
//   E2E_BENCH=1 e2e/desktop/run quit_under_load
import { afterEach, test } from "vitest";
import { stopEverything } from "../e2e/desktop/harness/cleanup";
import {
  quitAfterAlarmBurst,
  quitWithNotificationsStuck,
  type QuitOutcome,
} from "../e2e/desktop/quit_under_load";
import { medianOf } from "./timing";

const RUNS = 4;

afterEach(stopEverything);

async function timed(what: string, quit: () => Promise<QuitOutcome>) {
  const times: number[] = [];
  for (let i = 0; i < RUNS; i++) {
    const { status, quitMs } = await quit();
    if (status !== "0") throw new Error(`${what}: exit status ${status}`);
    times.push(quitMs);
    await stopEverything();
  }
  console.log(
    `${what}: ${medianOf(times)} ms median (${Math.min(...times)}–${Math.max(...times)}), n=${RUNS}`,
  );
}

test(
  "quit with 200 notifications stuck on a stopped server",
  () => timed("quit, 200 notifications stuck", quitWithNotificationsStuck),
  300_000,
);

test(
  "quit right after 2,000 alarms fell due at once",
  () => timed("quit, after 2,000 alarms at once", quitAfterAlarmBurst),
  300_000,
);
