import { formatCountdown } from "../../prayer/format";
import type { Numerals } from "../../prayer/format";
import { useClock } from "./use_clock";

const SECOND_MS = 1000;

export interface CountdownProps {
  /** The instant counted down to. */
  target: number;
  /** The home screen's own reading of the clock, which moves on once a minute. */
  now: number;
  /** False while nobody can see it: the text then stays as it is. */
  active: boolean;
  numerals: Numerals;
}

/**
 * The time left to `target`, turned each second on its own so that only its text is drawn again:
 * the screen around it is drawn once a minute, when what it shows can change.
 */
export function Countdown({ target, now, active, numerals }: CountdownProps) {
  const ticked = useClock(SECOND_MS, active);
  return (
    <span class={numerals === "latn" ? "countdown-value latin-digits" : "countdown-value"}>
      {formatCountdown(target - Math.max(now, ticked), numerals)}
    </span>
  );
}
