#!/usr/bin/env bash
# Start to first frame with times, CPU while hidden in the tray, and memory of all processes,
# measured on the real program under Xvfb.
# Usage: bench/frame_startup.sh [path to noorvia-desktop] [runs]   (default build/core/noorvia-desktop, 6 runs)
# The first run is a warm-up and is not counted. Figures are printed; nothing is asserted.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="$(realpath "${1:-$root/build/core/noorvia-desktop}")"
runs="${2:-6}"
[ -x "$bin" ] || { echo "no program at $bin (build it first: scripts/build build)" >&2; exit 1; }

if [ -z "${NOORVIA_BENCH_INNER:-}" ]; then
  export NOORVIA_BENCH_INNER=1
  exec xvfb-run -a -s "-screen 0 1024x900x24 -nolisten tcp" dbus-run-session -- "$0" "$bin" "$runs"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/run" NO_AT_BRIDGE=1
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# the program and every process it started (the web and network processes)
family() {
  local pids="$1" frontier="$1" next
  while [ -n "$frontier" ]; do
    next=""
    for p in $frontier; do next="$next $(pgrep -P "$p" || true)"; done
    frontier="$(echo $next)"
    pids="$pids $frontier"
  done
  echo $pids
}

cpu_ticks() {
  local total=0
  for p in $(family "$1"); do
    [ -r "/proc/$p/stat" ] || continue
    # utime and stime are fields 14 and 15; the command name may hold spaces, so cut after ")"
    read -r ut st < <(sed 's/.*) //' "/proc/$p/stat" | awk '{print $12, $13}')
    total=$((total + ut + st))
  done
  echo "$total"
}

memory_kb() { # prints "rss pss" summed over the family
  local rss=0 pss=0 r s
  for p in $(family "$1"); do
    [ -r "/proc/$p/smaps_rollup" ] || continue
    r=$(awk '/^Rss:/ {print $2}' "/proc/$p/smaps_rollup"); s=$(awk '/^Pss:/ {print $2}' "/proc/$p/smaps_rollup")
    rss=$((rss + ${r:-0})); pss=$((pss + ${s:-0}))
  done
  echo "$rss $pss"
}

stop() { kill "$1" 2>/dev/null || true; wait "$1" 2>/dev/null || true; sleep 0.5; }

echo "program: $bin"
times=()
for i in $(seq 1 "$runs"); do
  log="$work/run$i.log"
  start=$(date +%s%3N)
  "$bin" >"$log" 2>&1 &
  pid=$!
  frame=""
  for _ in $(seq 1 200); do
    frame=$(grep -o 'noorvia:first-frame [0-9]*' "$log" | head -1 | cut -d' ' -f2 || true)
    [ -n "$frame" ] && break
    sleep 0.05
  done
  if [ -z "$frame" ]; then echo "run $i: no first frame within 10 s" >&2; stop "$pid"; exit 1; fi
  [ "$i" -gt 1 ] && times+=($((frame - start)))
  if [ "$i" -eq "$runs" ]; then
    sleep 5
    read -r rss pss < <(memory_kb "$pid")
    echo "memory, idle with the window shown: RSS $((rss / 1024)) MB, PSS $((pss / 1024)) MB over $(family "$pid" | wc -w) processes"
  fi
  stop "$pid"
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
echo "start to first frame with times (warm, $((runs - 1)) runs): median $(echo "$sorted" | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}') ms, min $(echo "$sorted" | head -1) ms, max $(echo "$sorted" | tail -1) ms"

"$bin" --hidden >"$work/hidden.log" 2>&1 &
pid=$!
sleep 10
hz=$(getconf CLK_TCK)
before=$(cpu_ticks "$pid")
sleep 60
after=$(cpu_ticks "$pid")
stop "$pid"
awk -v d=$((after - before)) -v hz="$hz" 'BEGIN {printf "CPU while hidden, 60 s: %.2f %% of one core (%d ticks)\n", d / hz / 60 * 100, d}'
