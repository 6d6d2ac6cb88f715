#!/usr/bin/env bash
# The shell on a Wayland desktop: a headless sway (wlroots, drawing in
# software), the shell on it through Qt's Wayland platform, driven by a
# virtual mouse and keyboard (pelorix-wayland-input).
#  0. On a 3840 x 2160 output at scale 1 the shell draws at 2, at scale 2
#     it leaves the scale to Qt, and it starts once either way.
#  1. The shell alone: the boot reaches the lock cover, a click rolls the
#     cover up, the browser fades in and out, the window keeps no more than
#     two buffers, a screenshot shows the desktop, the exit question's
#     confirm ends the program.
#  2. The Wayland session as a display manager starts it: the session
#     script runs the shell inside cage (here nested in sway, which gives
#     it the input), and confirming the exit question ends cage, the session.
# wlroots compositors refuse to run as root: as root, sway, cage and the
# shell in the session run as nobody.
#   check_wayland.sh BUILD_DIR
set -u
BUILD="$1"
INPUT="$BUILD/tools/wayland-input/pelorix-wayland-input"
source "$(dirname "$0")/xscreen.sh"
source "$(dirname "$0")/../tools/wayland-input/headless.sh"
for tool in sway swaymsg cage grim setpriv strace; do
    command -v "$tool" > /dev/null || fail "$tool is not installed"
done
unset DISPLAY
export PELORIX_FRAME_LOG=1

ends_within() { # PID SECONDS WHAT
    for _ in $(seq $(($2 * 20))); do kill -0 "$1" 2> /dev/null || return 0; sleep 0.05; done
    fail "$3 did not end within $2 s of the confirm"
}
ask_exit_and_confirm() {
    click 1896 16 # the menu button
    sleep 1
    click 1894 1056 # shut down
    sleep 1.5       # the question grows in
    click 880 607   # confirm
}

start_sites "$BUILD"

echo "== the scale of a 3840 x 2160 output, from the first frame"
# At the output's scale 1 the shell draws at 2 so that its windows keep
# their size; at scale 2 Qt already does. Either way the program starts
# once: the factor is asked of the compositor before Qt starts.
chmod 711 "$work"
mkdir "$work/big"
start_headless_sway "$work/big" 3840x2160
for _ in $(seq 100); do compgen -G "$WAYLAND_RUNTIME/sway-ipc.*" > /dev/null && break; sleep 0.05; done
for output_scale in 1 2; do
    swaymsg -s "$(compgen -G "$WAYLAND_RUNTIME/sway-ipc.*")" output HEADLESS-1 scale "$output_scale" > /dev/null \
        || fail "sway did not take the output scale"
    : > "$work/big.err"
    QT_QPA_PLATFORM=wayland PELORIX_FIRST_PAINT=1 strace -f -qq -e trace=execve -o "$work/exec.log" \
        "$work/PelorixOS/pelorix" 2> "$work/big.err" &
    tracer=$!
    wait_for "$work/big.err" '^cover-shown' "the boot at 3840 x 2160 did not reach the lock cover"
    sleep 0.5
    grim -t ppm "$work/big.ppm" || fail "no screenshot at 3840 x 2160"
    starts=$(grep -c 'execve(.*= 0$' "$work/exec.log")
    pkill -P "$tracer" # the program, whatever a second start named it
    wait "$tracer"
    # The cover's white clock and date, in the top 40 % of the screen, span
    # as much of its height as at 1920 x 1080 (11.5 %), not half or twice.
    python3 - "$work/big.ppm" "$output_scale" "$starts" << 'EOF' || fail "the cover at 3840 x 2160 is not drawn at its size"
import sys
data = open(sys.argv[1], "rb").read()
head = data.split(b"\n", 3)
width, height = map(int, head[1].split())
pixels = head[3]
rows = [y for y in range(0, int(height * 0.4))
        if any(min(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3]) >= 240 for x in range(0, width, 2))]
span = (rows[-1] - rows[0] + 1) / height if rows else 0
print(f"output scale {sys.argv[2]}: {width} x {height}, clock and date {100 * span:.1f} % of the height, "
      f"{sys.argv[3]} start(s)")
sys.exit(0 if (width, height) == (3840, 2160) and 0.09 <= span <= 0.14 else 1)
EOF
    ((starts == 1)) || fail "the program started $starts times"
done

echo "== the shell on sway"
start_headless_sway "$work"
start_virtual_devices "$INPUT" "$work/input.log"
QT_QPA_PLATFORM=wayland start_shell
click 960 540
wait_for "$work/stderr" '^animation roll-up end' "a click did not roll the cover up"
sleep 1
# The browser fades in, then out (its engine drawing in software).
click 895 1025
wait_for "$work/stderr" '^browser-painted' "the browser did not show"
sleep 1
click 386 211
wait_for "$work/stderr" '^animation fade-out end' "the browser did not fade out"
sleep 0.5
# Repaints wait for the compositor: the boot, the roll-up and the fades
# leave the window two shared buffers of the whole screen, not one more
# for each repaint that came before the compositor let go of the last.
# Under the sanitizers a repaint takes longer than a frame, and the
# compositor's frame callback can then come before its release of the
# other buffer has been handled: the count is shown there, not checked.
buffers=$(grep -c 'memfd:wayland-shm' "/proc/$pid/maps")
echo "window buffers after the roll-up and the browser: $buffers"
if [[ -z "${ASAN_OPTIONS:-}" ]]; then
    ((buffers <= 2)) || fail "$buffers window buffers, more than 2"
fi
grim -t ppm "$work/desktop.ppm" || fail "no screenshot"
# The picture is the desktop: a light status bar along the top over a
# wallpaper of many colours, not a black or empty frame.
python3 - "$work/desktop.ppm" << 'EOF' || fail "the screenshot does not show the desktop"
import sys
data = open(sys.argv[1], "rb").read()
head = data.split(b"\n", 3)
width, height = map(int, head[1].split())
pixels = head[3]
bar = pixels[10 * width * 3 + 600 * 3: 10 * width * 3 + 600 * 3 + 3]
colours = len({pixels[i:i + 3] for i in range(0, len(pixels), 3 * 97)})
print(f"screenshot {width} x {height}, status bar {tuple(bar)}, {colours} colours in a sample")
sys.exit(0 if (width, height) == (1920, 1080) and min(bar) > 150 and colours > 200 else 1)
EOF
ask_exit_and_confirm
ends_within "$pid" 3 "the program"
wait "$pid"
status=$?
pid=""
((status == 0)) || fail "exit status $status"

echo "== the Wayland session: the shell inside cage"
# The shell runs as the compositor's user here, in a folder that user owns.
cp "$(dirname "$0")/../packaging/pelorix-wayland-session" "$work/PelorixOS/"
[[ ${#WAYLAND_AS_USER[@]} -gt 0 ]] && chown -R 65534:65534 "$work/PelorixOS"
: > "$work/stderr"
env -i PATH=/usr/bin:/bin HOME="$WAYLAND_RUNTIME" XDG_RUNTIME_DIR="$WAYLAND_RUNTIME" WAYLAND_DISPLAY=wayland-1 \
    WLR_BACKENDS=wayland WLR_RENDERER=pixman PELORIX_FRAME_LOG=1 PELORIX_FIRST_PAINT=1 \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    "${WAYLAND_AS_USER[@]}" "$work/PelorixOS/pelorix-wayland-session" > "$work/stderr" 2>&1 &
session=$!
wait_for "$work/stderr" '^cover-shown' "the session did not reach the lock cover"
sleep 0.5
click 960 540
wait_for "$work/stderr" '^animation roll-up end' "a click did not roll the cover up in cage"
sleep 1
ask_exit_and_confirm
ends_within "$session" 3 "the session (cage)"
wait "$session"
status=$?
((status == 0)) || fail "the session ended with status $status"
echo "PASS"
