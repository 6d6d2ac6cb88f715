#!/usr/bin/env bash
# Idle cost of the shell: starts it on a virtual 1920x1080 X screen with the
# sample sites, lets the boot finish, then measures CPU time and wake-ups over
# a quiet period. Usage: tools/bench/idle.sh [seconds]   (after a build)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="$ROOT/build"
SECONDS_QUIET="${1:-10}"
WORK="$(mktemp -d)"
PID=""
cleanup() {
    # End the shell itself first, so that xvfb-run takes its X server down.
    [[ -n "$PID" ]] && kill "$PID" 2>/dev/null
    sleep 1
    kill $(jobs -p) 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
cp -r "$BUILD/PelorixOS" "$WORK/"
"$BUILD/tools/sample-sites/pelorix-sample-sites" --sites-ini "$WORK/PelorixOS/配置文件/Sites.ini" > /dev/null &
sleep 0.5
xvfb-run -a -s '-screen 0 1920x1080x24' "$WORK/PelorixOS/pelorix" &
sleep 6 # boot, picture download, hand-over
PID="$(pgrep -n -f "$WORK/PelorixOS/pelorix")"
ticks() { awk '{print $14 + $15}' "/proc/$PID/stat"; }
switches() { awk '/voluntary_ctxt_switches/ {s += $2} END {print s}' "/proc/$PID/status"; }
t0=$(ticks); w0=$(switches)
sleep "$SECONDS_QUIET"
t1=$(ticks); w1=$(switches)
hz=$(getconf CLK_TCK)
awk -v dt=$((t1 - t0)) -v hz="$hz" -v s="$SECONDS_QUIET" -v w=$((w1 - w0)) \
    'BEGIN { printf "idle: %.2f%% of one core, %.1f context switches per second\n", 100 * dt / hz / s, w / s }'
