import { useEffect, useRef, useState } from "preact/hooks";
import { delayPastNext } from "../models/home_model";

/**
 * The clock as a component draws it: `Date.now()`, read again just past each whole `period`
 * while `active`, and at once when it becomes active or the page visible again. While the page is
 * hidden no timer runs and the clock is not read; while inactive the timer runs but draws nothing.
 */
export function useClock(period: number, active: boolean): number {
  const [now, setNow] = useState(Date.now);
  const drawn = useRef(active);
  drawn.current = active;

  useEffect(() => {
    let timer: ReturnType<typeof setTimeout> | undefined;
    const tick = () => {
      clearTimeout(timer);
      if (document.visibilityState === "hidden") return;
      const at = Date.now();
      if (drawn.current) setNow(at);
      timer = setTimeout(tick, delayPastNext(at, period));
    };
    tick();
    document.addEventListener("visibilitychange", tick);
    return () => {
      clearTimeout(timer);
      document.removeEventListener("visibilitychange", tick);
    };
  }, [period]);

  useEffect(() => {
    // back on top or in front again: no stale reading
    if (active) setNow(Date.now());
  }, [active]);

  return now;
}
