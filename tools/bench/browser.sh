#!/usr/bin/env bash
# The browser as a user meets it, on a virtual 1920x1080 X screen with the
# sample sites: memory at the desktop, the browser's first show after its
# library has loaded (dock click), a page, and memory and engine processes
# after the browser is closed again.
# Usage: tools/bench/browser.sh [QUIET_SECONDS]   (after a build)
# PELORIX=/path/to/pelorix measures another build of the shell.
source "$(dirname "$0")/common.sh"
QUIET="${1:-20}"
bench_setup
DEV="$(awk -F= '$1 == "developer" {print $2}' "$WORK/PelorixOS/配置文件/Sites.ini")"

# The engine: its own process and the helpers it starts.
engines() { pgrep -c -f "QtWebEngineProcess|PelorixOS/pelorix-web|pelorix-os/pelorix-web" || true; }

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
