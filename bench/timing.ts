// Timing shared by the interface benchmarks: medians over many short rounds, so that rounds
// preempted on a shared machine fall into the tail rather than into the figure.

/** Nanoseconds of each of `rounds` timed calls of `round(r)`, sorted, after `warmUp` untimed calls. */
export function sortedRoundTimes(
  round: (r: number) => void,
  rounds: number,
  warmUp: number,
): number[] {
  for (let r = 0; r < warmUp; r++) round(r);
  const samples: number[] = [];
  for (let r = 0; r < rounds; r++) {
    const start = process.hrtime.bigint();
    round(r);
    samples.push(Number(process.hrtime.bigint() - start));
  }
  return samples.sort((a, b) => a - b);
}

export function median(sorted: number[]): number {
  return sorted[sorted.length >> 1];
}

/** The median of values in any order. */
export function medianOf(values: number[]): number {
  return median([...values].sort((a, b) => a - b));
}

/** "12.3 ms median (10.1–15.0), n=20", with `digits` decimals. */
export function msFigure(values: number[], digits: number): string {
  const range = `${Math.min(...values).toFixed(digits)}–${Math.max(...values).toFixed(digits)}`;
  return `${medianOf(values).toFixed(digits)} ms median (${range}), n=${values.length}`;
}

/**
 * Median nanoseconds per call over `rounds` batches of `calls` calls of `run(i)`, `i` being the
 * call's place in its batch. Results are consumed so the calls cannot be optimised away.
 */
export function nsPerCall(
  run: (i: number) => unknown,
  calls: number,
  rounds: number,
  warmUpRounds = 20,
): number {
  let sink = 0;
  const batch = () => {
    for (let i = 0; i < calls; i++) if (run(i)) sink++;
  };
  const times = sortedRoundTimes(batch, rounds, warmUpRounds);
  if (sink < 0) console.log(sink);
  return median(times) / calls;
}
