// What the settings page mirrors of the core: whether a sound is playing, and whether the
// program is registered to start with the system.
import { useEffect, useState } from "preact/hooks";
import { useBridgeEvent } from "../../services/app_services";
import type { Bridge } from "../../services/bridge";

/** Whether an adhan or a preview is playing, as the core last said. */
export function useAdhanPlaying(bridge: Bridge): boolean {
  const [playing, setPlaying] = useState(false);
  useEffect(() => {
    let closed = false;
    bridge
      .isAdhanPlaying()
      .then((on) => !closed && setPlaying(on))
      .catch(() => {});
    return () => {
      closed = true;
    };
  }, [bridge]);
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
  useEffect(() => {
    let closed = false;
    bridge
      .autostartRegistered()
      .then((on) => !closed && setRegistered(on))
      .catch(() => {});
    return () => {
      closed = true;
    };
  }, [bridge]);
  const apply = (on: boolean) => {
    setRegistered(on);
    bridge
      .applyAutostart(on)
      .then(setRegistered)
      .catch(() => setRegistered(undefined));
  };
  return [registered ?? wanted, apply];
}
