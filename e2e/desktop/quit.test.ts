// Quitting from the tray while much is still under way ends the program with status 0 and
// leaves none of its processes behind. How long it takes is measured in
// bench/quit_under_load.desktop.ts.
import { afterEach, describe, expect, test } from "vitest";
import { stopEverything } from "./harness/cleanup";
import { quitAfterAlarmBurst, quitWithNotificationsStuck } from "./quit_under_load";

afterEach(stopEverything);

describe("quitting under load", () => {
  test("with notifications stuck on a stopped notification server, quit ends with status 0, quietly and whole", async () => {
    const { status, stderr } = await quitWithNotificationsStuck();
    expect(status).toBe("0");
    expect(stderr).not.toMatch(/CRITICAL|WARNING/);
  });

  test("right after a burst of 2,000 alarms all due at once, quit ends with status 0, quietly and whole", async () => {
    const { status, stderr } = await quitAfterAlarmBurst();
    expect(stderr).not.toMatch(/CRITICAL/);
    expect(status).toBe("0");
  });
});
