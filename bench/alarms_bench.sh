#!/usr/bin/env bash
# Builds and runs bench/alarms_bench.cpp against the alarms library of a build directory
# (default build/), with a private PulseAudio null sink as the default output.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
out="$root/bench/out"
mkdir -p "$out"
cmake --build "$build" --target noorvia_alarms -j2 >/dev/null
g++ -std=c++23 -O2 -I"$root/core" "$root/bench/alarms_bench.cpp" "$build/core/alarms/libnoorvia_alarms.a" \
  "$build/core/host/libnoorvia_host.a" \
  $(pkg-config --cflags --libs gstreamer-1.0 gio-2.0 gio-unix-2.0) -lpthread -o "$out/alarms_bench"

export XDG_RUNTIME_DIR="$(mktemp -d)"
chmod 700 "$XDG_RUNTIME_DIR"
unset PULSE_SERVER
pulseaudio -n --daemonize=yes --exit-idle-time=-1 --load=module-native-protocol-unix \
  --load="module-null-sink sink_name=bench_null" 2>/dev/null
trap 'pulseaudio --kill 2>/dev/null; rm -rf "$XDG_RUNTIME_DIR"' EXIT
"$out/alarms_bench"
