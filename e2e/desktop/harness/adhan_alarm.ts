// One adhan alarm pushed through the bridge until it fires.
import { expect } from "vitest";
import { waitFor } from "./commands";
import type { Session } from "./webdriver";

export interface AdhanAlarm {
  id: number;
  event: string;
  title: string;
  body: string;
  sound: string;
}

/**
 * Pushes `alarm` `aheadMs` ahead, with the preferences, and keeps pushing the same schedule until
 * `fired` says it went off: the page's own background sync may replace the schedule meanwhile,
 * and a re-sent schedule never fires an alarm twice. Returns the alarm as it was sent.
 */
export async function fireAdhanAlarm(
  session: Session,
  alarm: AdhanAlarm,
  how: {
    what: string;
    aheadMs: number;
    timeoutMs: number;
    showWindowOnAdhan: boolean;
    fired: () => Promise<boolean>;
  },
): Promise<Record<string, unknown>> {
  const sent = {
    id: alarm.id,
    triggerAt: Date.now() + how.aheadMs,
    kind: "adhan",
    event: alarm.event,
    title: alarm.title,
    body: alarm.body,
    sound: alarm.sound,
    url: null,
  };
  await waitFor(
    how.what,
    async () => {
      expect(
        await session.invoke("set_preferences", {
          prefs: { volume: 0.5, showWindowOnAdhan: how.showWindowOnAdhan },
        }),
      ).toEqual({ ok: true, value: null });
      expect(await session.invoke("set_schedule", { alarms: [sent] })).toEqual({
        ok: true,
        value: 1,
      });
      return how.fired();
    },
    how.timeoutMs,
    250,
  );
  return sent;
}
