#!/usr/bin/env bash
# The shipped adhan recordings: loudness of each file (EBU R128 integrated loudness, loudness
# range, true peak), and the time from an alarm firing in the real program to the first audible
# sample at the audio output, over several runs of the desktop case that records the sink.
#
#   bench/adhan_audio.sh [program] [runs]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="$(readlink -f "${1:-$root/build/core/noorvia-desktop}")"
runs="${2:-5}"

echo "== loudness of the shipped files"
printf '%-22s %10s %8s %10s\n' file "I (LUFS)" "LRA (LU)" "TP (dBTP)"
for f in "$root"/resources/adhan/*.mp3; do
  summary="$(ffmpeg -nostdin -hide_banner -nostats -i "$f" -af ebur128=peak=true:framelog=verbose \
    -f null - 2>&1 | sed -n '/Summary:/,$p')"
  i=$(sed -n 's/^ *I: *\(-\?[0-9.]*\) LUFS/\1/p' <<<"$summary")
  lra=$(sed -n 's/^ *LRA: *\([0-9.]*\) LU$/\1/p' <<<"$summary")
  tp=$(sed -n '/True peak:/,$ s/^ *Peak: *\(-\?[0-9.]*\) dBFS/\1/p' <<<"$summary")
  printf '%-22s %10s %8s %10s\n' "$(basename "$f")" "$i" "$lra" "$tp"
done

[ "$runs" -gt 0 ] || exit 0
echo "== alarm fired to first audible sample at the sink ($runs runs)"
figures=()
for _ in $(seq "$runs"); do
  line="$(E2E_REPORT_TIMING=1 NOORVIA_BIN="$bin" "$root/e2e/desktop/run" shipped_adhan.test.ts 2>&1 |
    sed -n 's/.*adhan-timing fired-to-audible-ms=\(-\?[0-9]*\).*/\1/p' | head -n1)"
  [ -n "$line" ] || { echo "a run gave no figure (did the case fail?)" >&2; exit 1; }
  figures+=("$line")
  echo "  run: $line ms"
done
printf '%s\n' "${figures[@]}" | sort -n | awk '{ v[NR] = $1 } END {
  m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
  printf "median %s ms, min %s ms, max %s ms\n", m, v[1], v[NR] }'
