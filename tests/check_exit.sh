#!/usr/bin/env bash
# The program always ends: the real program on a virtual X screen, driven
# with the mouse through xdotool. With the anime site answering only after
# 6 s, the assistant is opened (its timeline transfer under way) and the
# exit question asked from the menu bar and confirmed at once: the process
# must be gone within a second of the click.
#   check_exit.sh BUILD_DIR
set -u
BUILD="$1"
LIMIT_MS=1000
source "$(dirname "$0")/xscreen.sh"
start_screen
start_sites "$BUILD" --slow anime --slow-ms 6000 --log "$work/requests"
start_shell

click() { xdotool mousemove "$1" "$2" click 1; }
click 960 540 # rolls the cover up
sleep 1.5
# The anime icon where the shipped Bilibili.ini puts it: 1320, 2760 twips.
xdotool mousemove 124 220 click --repeat 2 --delay 80 1
for _ in $(seq 50); do grep -q 'timeline_global' "$work/requests" && break; sleep 0.1; done
grep -q 'timeline_global' "$work/requests" || fail "the assistant did not ask for the timeline"
click 1896 16 # the menu button
sleep 1
click 1894 1056 # shut down
sleep 1.5 # the question grows in
start=$(date +%s%N)
click 880 607 # confirm
while kill -0 "$pid" 2> /dev/null; do
    (($(date +%s%N) - start > 5000000000)) && fail "the program did not end within 5 s"
    sleep 0.01
done
elapsed=$((($(date +%s%N) - start) / 1000000))
wait "$pid"
status=$?
pid=""
echo "ended ${elapsed} ms after the confirm, exit status $status"
((elapsed <= LIMIT_MS)) || fail "ended after ${elapsed} ms, more than ${LIMIT_MS} ms"
((status == 0)) || fail "exit status $status"
echo "PASS"
