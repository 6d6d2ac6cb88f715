#!/usr/bin/env bash
# The browser as a user meets it, on a virtual 1920x1080 X screen with the
# sample sites: memory at the desktop, the browser's first show after its
# library has loaded (dock click), a page, and memory and engine processes
# after the browser is closed again.
# Usage: tools/bench/browser.sh [QUIET_SECONDS]   (after a build)
# PELORIX=/path/to/pelorix measures another build of the shell.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="$ROOT/build"
QUIET="${1:-20}"
SHELL_BIN="${PELORIX:-$BUILD/PelorixOS/pelorix}"
WORK="$(mktemp -d)"
DISPLAY_NUM=":$((90 + RANDOM % 100))"
cleanup() {
    kill $(jobs -p) 2>/dev/null || true
    pkill -f "$WORK/PelorixOS" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
Xvfb "$DISPLAY_NUM" -screen 0 1920x1080x24 -nolisten tcp > /dev/null 2>&1 &
export DISPLAY="$DISPLAY_NUM"
sleep 1
cp -r "$(dirname "$SHELL_BIN")" "$WORK/PelorixOS"
"$BUILD/tools/sample-sites/pelorix-sample-sites" --port 0 \
    --sites-ini "$WORK/PelorixOS/配置文件/Sites.ini" > /dev/null &
for _ in $(seq 100); do [[ -s "$WORK/PelorixOS/配置文件/Sites.ini" ]] && break; sleep 0.05; done
DEV="$(awk -F= '$1 == "developer" {print $2}' "$WORK/PelorixOS/配置文件/Sites.ini")"

memory() {
    local pid=$1
    awk -v rss="$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")" '
        /^Anonymous:/ {anon = $2} /^Private_Clean:/ {pc = $2} /^Private_Dirty:/ {pd = $2}
        END { printf "RSS %.1f MB, anonymous %.1f MiB, private %.1f MiB", rss * 1.024 / 1000, anon / 1024, (pc + pd) / 1024 }' \
        "/proc/$pid/smaps_rollup"
}
engines() { pgrep -c -f QtWebEngineProcess || true; }

LOG="$WORK/times.log"
PELORIX_FIRST_PAINT=1 "$WORK/PelorixOS/pelorix" 2> "$LOG" &
PID=$!
sleep 8 # boot, picture download, hand-over to the lock cover
xdotool mousemove 960 500 click 1
sleep "$QUIET"
before="$(memory "$PID")"
xdotool mousemove 895 1030 click 1 # the dock's browser button
for _ in $(seq 300); do grep -q '^browser-painted' "$LOG" && break; sleep 0.02; done
loaded=$(awk '$1 == "browser-loaded" {print $2}' "$LOG")
painted=$(awk '$1 == "browser-painted" {print $2}' "$LOG")
sleep 2
xdotool mousemove 800 252 click 1 type --delay 5 "$DEV"
xdotool key Return
sleep 5
open_engines=$(engines)
xdotool mousemove 386 211 click 1 # the browser's close button
sleep 5
echo "browser first show: $((painted - loaded)) ms after its library loaded"
echo "memory at the desktop: $before"
echo "after opening and closing the browser: $(memory "$PID"), engine processes $(engines) (while a page showed: $open_engines)"
