#!/usr/bin/env bash
# Start-up and memory of the shell beside a bare Qt Widgets full-screen
# window, on one virtual 1920x1080 X screen with the sample sites:
#   - process start to first paint (median of RUNS starts, each program);
#   - process start to the lock cover shown (median of RUNS starts);
#   - memory at the desktop after the boot and a quiet minute, each program
#     running alone (RSS, anonymous and private from /proc/PID/smaps_rollup).
# Usage: tools/bench/startup.sh [RUNS] [QUIET_SECONDS]   (after a build)
# PELORIX=/path/to/pelorix measures another build of the shell.
source "$(dirname "$0")/common.sh"
RUNS="${1:-7}"
QUIET="${2:-60}"
BARE="$BUILD/tools/bench/pelorix-bench-bare-window"
bench_setup

bare=(); shell=(); cover=()
for _ in $(seq "$RUNS"); do
    bare+=("$(reported first-paint "$BARE")")
    shell+=("$(reported first-paint "$WORK/PelorixOS/pelorix")")
    cover+=("$(reported cover-shown "$WORK/PelorixOS/pelorix")")
done
mb=$(printf '%s\n' "${bare[@]}" | median)
ms=$(printf '%s\n' "${shell[@]}" | median)
mc=$(printf '%s\n' "${cover[@]}" | median)
echo "first paint: shell ${ms} ms, bare window ${mb} ms (median of $RUNS), ratio $(awk -v a="$ms" -v b="$mb" 'BEGIN { printf "%.2f", a / b }')"
echo "lock cover shown: shell ${mc} ms after start (median of $RUNS)"

# Each alone, so that no other Qt program shares its libraries' pages.
"$WORK/PelorixOS/pelorix" > /dev/null 2>&1 &
SPID=$!
sleep 8 # boot, picture download, hand-over to the lock cover
xdotool mousemove 960 500 click 1 2> /dev/null || true
sleep "$QUIET"
shell_memory=$(memory "$SPID")
kill "$SPID"; wait "$SPID" 2> /dev/null || true
"$BARE" 2> /dev/null &
BPID=$!
sleep 5
echo "memory at the desktop after ${QUIET} s, each program alone: shell ${shell_memory}; bare window $(memory "$BPID")"
