#!/usr/bin/env bash
# Start-up and memory of the shell beside a bare Qt Widgets full-screen
# window, on one virtual 1920x1080 X screen with the sample sites:
#   - process start to first paint (median of RUNS starts, each program);
#   - process start to the lock cover shown (median of RUNS starts);
#   - memory at the desktop after the boot and a quiet minute (RSS,
#     anonymous and private from /proc/PID/smaps_rollup).
# Usage: tools/bench/startup.sh [RUNS] [QUIET_SECONDS]   (after a build)
# PELORIX=/path/to/pelorix measures another build of the shell.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="$ROOT/build"
RUNS="${1:-7}"
QUIET="${2:-60}"
SHELL_BIN="${PELORIX:-$BUILD/PelorixOS/pelorix}"
BARE="$BUILD/tools/bench/pelorix-bench-bare-window"
WORK="$(mktemp -d)"
DISPLAY_NUM=":$((90 + RANDOM % 100))"
cleanup() {
    kill $(jobs -p) 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
Xvfb "$DISPLAY_NUM" -screen 0 1920x1080x24 -nolisten tcp > /dev/null 2>&1 &
export DISPLAY="$DISPLAY_NUM"
sleep 1
# The shell runs from a copy of its folder, with the browser library beside it.
cp -r "$(dirname "$SHELL_BIN")" "$WORK/PelorixOS"
"$BUILD/tools/sample-sites/pelorix-sample-sites" --port 0 \
    --sites-ini "$WORK/PelorixOS/配置文件/Sites.ini" > /dev/null &
for _ in $(seq 100); do [[ -s "$WORK/PelorixOS/配置文件/Sites.ini" ]] && break; sleep 0.05; done

# Milliseconds from just before exec to the reported moment (first-paint or
# cover-shown).
reported() {
    local what=$1 log="$WORK/fp.log" start pid
    shift
    start=$(date +%s%3N)
    PELORIX_FIRST_PAINT=1 "$@" 2> "$log" &
    pid=$!
    for _ in $(seq 300); do grep -q "^$what" "$log" 2>/dev/null && break; sleep 0.01; done
    kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
    echo $(( $(awk -v w="$what" '$1 == w {print $2; exit}' "$log") - start ))
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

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

memory() {
    local pid=$1
    awk -v rss="$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")" '
        /^Anonymous:/ {anon = $2} /^Private_Clean:/ {pc = $2} /^Private_Dirty:/ {pd = $2}
        END { printf "RSS %.1f MB, anonymous %.1f MiB, private %.1f MiB", rss * 1.024 / 1000, anon / 1024, (pc + pd) / 1024 }' \
        "/proc/$pid/smaps_rollup"
}
"$BARE" 2> /dev/null &
BPID=$!
"$WORK/PelorixOS/pelorix" > /dev/null 2>&1 &
SPID=$!
sleep 8 # boot, picture download, hand-over to the lock cover
xdotool mousemove 960 500 click 1 2> /dev/null || true
sleep "$QUIET"
echo "memory at the desktop after ${QUIET} s: shell $(memory "$SPID"); bare window $(memory "$BPID")"
