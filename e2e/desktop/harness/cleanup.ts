// The clean-up every file runs after each case.
import { waitFor } from "./commands";
import { programPids, stopStarted } from "./processes";
import { endSessions } from "./webdriver";

/**
 * Ends every driver session still open, everything the helpers started and every program
 * instance left by a session: `afterEach(stopEverything)` is all the clean-up a file needs.
 */
export async function stopEverything(): Promise<void> {
  await endSessions();
  await stopStarted();
  for (const pid of programPids()) {
    try {
      process.kill(pid, "SIGKILL");
    } catch {
      // already gone
    }
  }
  await waitFor("the program to be gone", () => programPids().length === 0);
}
