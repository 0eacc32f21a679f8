// What the settings page mirrors of the core: whether a sound is playing, and whether the
// program is registered to start with the system.
import { useEffect, useState } from "preact/hooks";
import { useBridgeEvent } from "../../services/app_services";
import type { Bridge } from "../../services/bridge";

/** Asks the core once, and hands its answer to `take` unless the page has gone by then. */
function useFirstAnswer<T>(
  bridge: Bridge,
  ask: (bridge: Bridge) => Promise<T>,
  take: (answer: T) => void,
) {
  useEffect(() => {
    let closed = false;
    ask(bridge)
      .then((answer) => !closed && take(answer))
      .catch(() => {});
    return () => {
      closed = true;
    };
  }, [bridge]);
}

/** Whether an adhan or a preview is playing, as the core last said. */
export function useAdhanPlaying(bridge: Bridge): boolean {
  const [playing, setPlaying] = useState(false);
  useFirstAnswer(bridge, (b) => b.isAdhanPlaying(), setPlaying);
  useBridgeEvent("adhan-state", (on) => setPlaying(on === true));
  return playing;
}

/**
 * The start-at-login switch as the desktop will act on it: what the core reads from the entry
 * (gone, hidden, or naming a removed program is off), the stored wish outside the program.
 * Turning it on writes the entry at once for this program.
 */
export function useAutostart(bridge: Bridge, wanted: boolean): [boolean, (on: boolean) => void] {
  const [registered, setRegistered] = useState<boolean | undefined>(undefined);
  useFirstAnswer(bridge, (b) => b.autostartRegistered(), setRegistered);
  const apply = (on: boolean) => {
    setRegistered(on);
    bridge
      .applyAutostart(on)
      .then(setRegistered)
      .catch(() => setRegistered(undefined));
  };
  return [registered ?? wanted, apply];
}
