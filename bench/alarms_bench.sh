#!/usr/bin/env bash
# Builds bench/alarms_bench.cpp in a build directory (default build/) and runs it with a
# private PulseAudio null sink as the default output.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
out="$root/bench/out"
mkdir -p "$out"
cmake --build "$build" --target alarms_bench -j2 >/dev/null

export XDG_RUNTIME_DIR="$(mktemp -d)"
chmod 700 "$XDG_RUNTIME_DIR"
trap '"$root/tools/test-audio" stop; rm -rf "$XDG_RUNTIME_DIR"' EXIT
"$root/tools/test-audio" sink bench_null
"$build/bench/alarms_bench"
