#!/usr/bin/env bash
# The program always ends: the real program on a virtual X screen, driven
# with the mouse through xdotool. With the anime site answering only after
# 6 s, the assistant is opened (its timeline transfer under way) and the
# exit question asked from the menu bar and confirmed at once: the process
# must be gone within a second of the click. Then again with the browser
# showing a page: the web engine must be gone with it.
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
# Shuts down from the menu bar; the program must end within the limit.
shut_down() {
    local start elapsed status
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
}
shut_down

# The browser showing a page: its engine runs in a process of its own.
engines() { pgrep -f "$work/PelorixOS/pelorix-web" | wc -l; }
start_shell
click 960 540
sleep 1.5
click 895 1025 # the dock's browser
sleep 2
developer=$(awk -F= '$1 == "developer" {print $2}' "$work/PelorixOS/配置文件/Sites.ini")
xdotool mousemove 800 252 click 1 type --delay 5 "$developer"
xdotool key Return
for _ in $(seq 100); do (($(engines) > 0)) && break; sleep 0.1; done
(($(engines) > 0)) || fail "the browser's engine did not start"
shut_down
sleep 0.5
(($(engines) == 0)) || fail "the web engine outlived the program"
! grep -q "Destroyed while process" "$work/stderr" \
    || fail "the engine was still running when the program let go of it"
echo "PASS"
