#!/usr/bin/env bash
# Idle cost of the shell: starts it on a virtual 1920x1080 X screen with the
# sample sites, lets the boot finish, rolls the cover up, then measures CPU
# time (nanoseconds run, all threads, from schedstat) and wake-ups (context
# switches of all its threads) over a quiet period at the desktop. Then the
# same for the peer: a bare Qt Widgets window with a label set to the time
# every second. Usage: tools/bench/idle.sh [seconds]   (after a build)
source "$(dirname "$0")/common.sh"
SECONDS_QUIET="${1:-30}"
bench_setup
ran_ns() { cat /proc/"$1"/task/*/schedstat 2> /dev/null | awk '{s += $1} END {print s}'; }
switches() { cat /proc/"$1"/task/*/status | awk '/voluntary_ctxt_switches/ {s += $2} END {print s}'; }
measure() { # name pid
    local t0 w0 t1 w1
    t0=$(ran_ns "$2"); w0=$(switches "$2")
    sleep "$SECONDS_QUIET"
    t1=$(ran_ns "$2"); w1=$(switches "$2")
    awk -v name="$1" -v dt=$((t1 - t0)) -v s="$SECONDS_QUIET" -v w=$((w1 - w0)) \
        'BEGIN { printf "%s: %.3f%% of one core (%.2f ms a second), %.2f wake-ups (context switches) per second\n", name, 100 * dt / 1e9 / s, dt / 1e6 / s, w / s }'
}
"$WORK/PelorixOS/pelorix" > /dev/null 2>&1 &
PID=$!
sleep 8 # boot, picture download, hand-over
xdotool mousemove 200 200 click 1
sleep 5 # the roll-up and what follows it
measure "idle at the desktop" "$PID"
kill "$PID"; wait "$PID" 2> /dev/null || true
QT_XCB_NO_MITSHM=1 "$BUILD/tools/bench/pelorix-bench-bare-window" --clock > /dev/null 2>&1 &
PEER=$!
sleep 3
measure "peer: bare Qt window with a clock label" "$PEER"
