#!/usr/bin/env bash
# The browser as a user meets it, on a virtual 1920x1080 X screen with the
# sample sites: memory at the desktop, the browser's first show after its
# library has loaded (dock click), a page, and memory and engine processes
# after the browser is closed again.
# Usage: tools/bench/browser.sh [QUIET_SECONDS] [USER]   (after a build)
# With USER (a normal user, as root) the shell runs as that user, with the
# engine's sandbox on. PELORIX=/path/to/pelorix measures another build.
source "$(dirname "$0")/common.sh"
QUIET="${1:-20}"
AS_USER="${2:-}"
bench_setup
DEV="$(awk -F= '$1 == "developer" {print $2}' "$WORK/PelorixOS/配置文件/Sites.ini")"

# The engine's processes: the shell's descendants (its own program and the
# helpers it starts), zombies left out.
engines() {
    ps -eo pid=,ppid=,stat= | awk -v root="$PID" '
        { parent[$1] = $2; state[$1] = $3 }
        END { for (p in parent) { if (state[p] ~ /^Z/) continue
              for (q = parent[p]; q > 1; q = parent[q]) if (q == root) { n++; break } }
              print n + 0 }'
}

LOG="$WORK/times.log"
if [[ -n "$AS_USER" ]]; then
    chmod 755 "$WORK"
    chown -R "$AS_USER:" "$WORK/PelorixOS"
    touch "$LOG" && chown "$AS_USER:" "$LOG"
    setpriv --reuid="$AS_USER" --regid="$AS_USER" --init-groups \
        env HOME="$(getent passwd "$AS_USER" | cut -d: -f6)" USER="$AS_USER" \
        PELORIX_FIRST_PAINT=1 "$WORK/PelorixOS/pelorix" 2> "$LOG" &
else
    PELORIX_FIRST_PAINT=1 "$WORK/PelorixOS/pelorix" 2> "$LOG" &
fi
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
[[ -n "$AS_USER" ]] && echo "as $AS_USER, the engine's sandbox on"
echo "browser first show: $((painted - loaded)) ms after its library loaded"
echo "memory at the desktop: $before"
echo "after opening and closing the browser: $(memory "$PID"), engine processes $(engines) (while a page showed: $open_engines)"
