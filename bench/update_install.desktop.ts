// An update in the real program, with the real package: the press of "تحديث الآن" to the new
// version's first painted frame (download from loopback, verification, unpacking, swap,
// relaunch and page load). Runs inside the desktop harness:
//   E2E_BENCH=1 e2e/desktop/run update_install
// The relaunched program reports its frame on the driver's log (NOORVIA_STARTUP_TIMING, set
// by the runner for benchmarks), in the same monotonic clock as process.hrtime.
import { readFileSync, statSync } from "node:fs";
import { afterEach, test } from "vitest";
import { stopEverything } from "../e2e/desktop/harness/cleanup";
import { waitFor } from "../e2e/desktop/harness/commands";
import { env } from "../e2e/desktop/harness/env";
import { Session } from "../e2e/desktop/harness/webdriver";
import {
  buildReleases,
  installTree090,
  offer,
  packagePath,
  PROGRAM,
  serveUpdates,
  stopInstalled,
} from "../e2e/desktop/update_fixture";
import { medianOf } from "./timing";

const RUNS = 4;
const LOG = `${env.work}/out/webdriver.log`;

let session: Session | undefined;
afterEach(async () => {
  await session?.end();
  await stopInstalled();
  await stopEverything();
});

test("تحديث الآن to the new version's first frame", async () => {
  await buildReleases();
  const times: number[] = [];
  for (let run = 0; run < RUNS; run++) {
    await installTree090();
    offer("0.9.1");
    const server = await serveUpdates();
    session = await Session.start([], PROGRAM, PROGRAM);
    const s = session;
    await waitFor(
      "the update prompt",
      () => s.execute("return !!document.querySelector('.update-card')"),
      20_000,
    );
    const logStart = readFileSync(LOG).length;
    const pressed = Number(process.hrtime.bigint() / 1000n);
    await s.click(".update-card .primary-button");
    const frame = await waitFor(
      "the new version's first frame",
      () =>
        /noorvia-startup first-frame (\d+)/.exec(
          readFileSync(LOG).subarray(logStart).toString(),
        )?.[1],
      60_000,
    );
    times.push((Number(frame) - pressed) / 1000);
    await s.end();
    session = undefined;
    await stopInstalled();
    await server.stop();
  }
  const size = (statSync(packagePath).size / 2 ** 20).toFixed(1);
  console.log(
    `update of a ${size} MiB package, press to first frame: median ${medianOf(times).toFixed(0)} ms ` +
      `(${times.map((t) => t.toFixed(0)).join(", ")})`,
  );
}, 1_800_000);
