#!/usr/bin/env bash
# Idle cost of the shell: starts it on a virtual 1920x1080 X screen with the
# sample sites, lets the boot finish, rolls the cover up, then measures CPU
# time and wake-ups (context switches of all its threads) over a quiet
# period at the desktop. Usage: tools/bench/idle.sh [seconds]   (after a build)
source "$(dirname "$0")/common.sh"
SECONDS_QUIET="${1:-10}"
bench_setup
"$WORK/PelorixOS/pelorix" > /dev/null 2>&1 &
PID=$!
sleep 8 # boot, picture download, hand-over
xdotool mousemove 960 500 click 1
sleep 5 # the roll-up and what follows it
ticks() { awk '{print $14 + $15}' "/proc/$PID/stat"; }
switches() { cat /proc/"$PID"/task/*/status | awk '/voluntary_ctxt_switches/ {s += $2} END {print s}'; }
t0=$(ticks); w0=$(switches)
sleep "$SECONDS_QUIET"
t1=$(ticks); w1=$(switches)
hz=$(getconf CLK_TCK)
awk -v dt=$((t1 - t0)) -v hz="$hz" -v s="$SECONDS_QUIET" -v w=$((w1 - w0)) \
    'BEGIN { printf "idle at the desktop: %.3f%% of one core, %.2f wake-ups (context switches) per second\n", 100 * dt / hz / s, w / s }'
