// How the browser benchmarks report a run of timings: the first run apart (it fetches and
// compiles), the median and range of the warm ones.

/** "m ms median (lo–hi), first f ms, n runs" for `times` in run order. */
export function warmSummary(times) {
  const warm = times.slice(1).sort((a, b) => a - b);
  return (
    `${warm[warm.length >> 1].toFixed(1)} ms median (${warm[0].toFixed(1)}–` +
    `${warm.at(-1).toFixed(1)}), first ${times[0].toFixed(1)} ms, ${times.length} runs`
  );
}
