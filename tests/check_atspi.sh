#!/usr/bin/env bash
# The shell as a screen reader reads it: the real program on a virtual X
# screen and a private D-Bus session with the accessibility bus, driven by
# the keyboard alone (xdotool), its controls' roles and names read from
# outside through AT-SPI (atspi_names.py).
#   check_atspi.sh BUILD_DIR
set -u
BUILD="$1"
HERE="$(cd "$(dirname "$0")" && pwd)"
if [[ -z "${PELORIX_IN_BUS:-}" ]]; then
    PELORIX_IN_BUS=1 exec dbus-run-session -- "$0" "$@"
fi
work=$(mktemp -d)
pid=""
cleanup() {
    [[ -n "$pid" ]] && kill -9 "$pid" 2> /dev/null
    kill $(jobs -p) 2> /dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

display=":$((200 + RANDOM % 500))"
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp > /dev/null 2>&1 &
export DISPLAY="$display"
for _ in $(seq 100); do xdotool getdisplaygeometry > /dev/null 2>&1 && break; sleep 0.05; done

cp -r "$BUILD/PelorixOS" "$work/PelorixOS"
ini="$work/PelorixOS/配置文件/Sites.ini"
rm -f "$ini"
"$BUILD/tools/sample-sites/pelorix-sample-sites" --port 0 --sites-ini "$ini" > /dev/null &
for _ in $(seq 100); do [[ -s "$ini" ]] && break; sleep 0.05; done

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
PELORIX_FIRST_PAINT=1 ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    "$work/PelorixOS/pelorix" 2> "$work/stderr" &
pid=$!
for _ in $(seq 300); do grep -q '^cover-shown' "$work/stderr" && break; sleep 0.1; done
grep -q '^cover-shown' "$work/stderr" || fail "the boot did not reach the lock cover"

status=0
key() { xdotool key "$@"; sleep 0.4; }
key Return # rolls the cover up
sleep 1
/usr/bin/python3 "$HERE/atspi_names.py" desktop || status=1
# The icons, the bar's menu button, the video player and browser launchers,
# then the settings launcher.
for _ in 1 2 3 4 5 6; do key Tab; done
key Return
sleep 1
/usr/bin/python3 "$HERE/atspi_names.py" settings || status=1
# Its close button is its first control.
key Tab
key Return
sleep 1
key Escape
sleep 1
/usr/bin/python3 "$HERE/atspi_names.py" dialog || status=1
key Return
for _ in $(seq 50); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
kill -0 "$pid" 2> /dev/null && fail "the exit question's confirm by Enter did not end the program"
pid=""
((status == 0)) || fail "controls missing from the accessible tree"
echo "PASS"
