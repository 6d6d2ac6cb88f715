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
source "$HERE/xscreen.sh"
start_screen
start_sites "$BUILD"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_shell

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

# A screen reader at the login panel: with a password set, every node the
# tree offers (and every node it offered before the lock) pressed and
# written into changes nothing.
rm -rf "$work/PelorixOS"
start_sites "$BUILD"
printf '\x55\xf8\x06\x00' > "$work/PelorixOS/配置文件/key.ini" # 456789
start_shell
key Return
sleep 1
xdotool type --delay 80 456789
key Return
sleep 1
/usr/bin/python3 "$HERE/atspi_locked.py" "$work/PelorixOS/配置文件/key.ini" \
    || fail "a screen reader got past the lock"
echo "PASS"
