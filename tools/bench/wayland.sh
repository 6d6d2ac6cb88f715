#!/usr/bin/env bash
# The shell's weight on Wayland beside X11, in one run on one machine, each
# 1920x1080 (BENCH_SCREEN for another size), with the sample sites:
#   X11      a virtual X screen (Xvfb);
#   sway     a headless sway drawing in software (pixman), as wlroots
#            desktops without a GPU do: it holds the last frame's buffer,
#            so every repaint also copies the window's other buffer whole;
#   weston   Weston drawing with OpenGL (Mesa in software, in a window on a
#            second Xvfb), as GPU desktops (Plasma, GNOME) draw: it lets a
#            frame's buffer go once it has taken it.
#   - process start to first paint, median of RUNS starts on each;
#   - memory at the desktop after the boot, the roll-up and QUIET seconds;
#   - idle at the desktop over the next QUIET seconds: CPU time and wake-ups
#     (as idle.sh measures them).
# The displays take turns RUNS times; the medians are printed, with each
# Wayland compositor's ratio to X11.
# Usage: tools/bench/wayland.sh [RUNS] [QUIET_SECONDS]   (after a build)
source "$(dirname "$0")/common.sh"
source "$ROOT/tools/wayland-input/headless.sh"
RUNS="${1:-3}"
QUIET="${2:-30}"
INPUT="$BUILD/tools/wayland-input/pelorix-wayland-input"
fail() { echo "FAIL: $*" >&2; exit 1; }
bench_setup
X_DISPLAY=$DISPLAY
start_headless_sway "$WORK" "${BENCH_SCREEN:-1920x1080}"
W_DISPLAY=$WAYLAND_DISPLAY
start_virtual_devices "$INPUT" "$WORK/input.log"
unset WAYLAND_DISPLAY
# Weston in a window filling a second X screen, which xdotool clicks on.
WESTON_X=":$((300 + RANDOM % 100))"
Xvfb "$WESTON_X" -screen 0 "${BENCH_SCREEN:-1920x1080}x24" -nolisten tcp > /dev/null 2>&1 &
sleep 1
mkdir -m 700 "$WORK/weston-runtime"
DISPLAY=$WESTON_X XDG_RUNTIME_DIR="$WORK/weston-runtime" weston --backend=x11-backend.so \
    --width="$(echo "${BENCH_SCREEN:-1920x1080}" | cut -dx -f1)" \
    --height="$(echo "${BENCH_SCREEN:-1920x1080}" | cut -dx -f2)" \
    --shell=kiosk-shell.so --socket=pelorix-weston > "$WORK/weston.log" 2>&1 &
G_DISPLAY="$WORK/weston-runtime/pelorix-weston"
for _ in $(seq 100); do [[ -S "$G_DISPLAY" ]] && break; sleep 0.05; done
[[ -S "$G_DISPLAY" ]] || { cat "$WORK/weston.log"; fail "weston did not start"; }
unset DISPLAY

# A program on one display or the other, in place of the caller (started
# with &, $! is the program itself).
on() { # x11|sway|weston COMMAND...
    case $1 in
    x11) exec env DISPLAY="$X_DISPLAY" QT_QPA_PLATFORM=xcb "${@:2}" ;;
    sway) exec env WAYLAND_DISPLAY="$W_DISPLAY" QT_QPA_PLATFORM=wayland "${@:2}" ;;
    weston) exec env WAYLAND_DISPLAY="$G_DISPLAY" QT_QPA_PLATFORM=wayland "${@:2}" ;;
    esac
}
click_at() { # x11|sway|weston X Y
    case $1 in
    x11) DISPLAY=$X_DISPLAY xdotool mousemove "$2" "$3" click 1 ;;
    sway) click "$2" "$3" ;;
    weston) DISPLAY=$WESTON_X xdotool mousemove "$2" "$3" click 1 ;;
    esac
}
# Prints "<RSS MB> <private MiB> <percent of a core> <wake-ups a second>".
desktop() { # x11|sway|weston
    local pid memory
    on "$1" PELORIX_FIRST_PAINT=1 "$WORK/PelorixOS/pelorix" > /dev/null 2> "$WORK/desk.log" &
    pid=$!
    for _ in $(seq 300); do grep -q "^cover-shown" "$WORK/desk.log" && break; sleep 0.05; done
    sleep 3 # the picture download and what follows the hand-over
    click_at "$1" 200 200
    sleep "$QUIET"
    memory=$(memory_figures "$pid" | awk '{print $1, $3}')
    echo "$memory $(idle_cost "$QUIET" "$pid")"
    kill "$pid"; wait "$pid" 2> /dev/null || true
}

declare -A paints desks
displays=(x11 sway weston)
for _ in $(seq "$RUNS"); do
    for d in "${displays[@]}"; do paints[$d]+="$(reported first-paint on "$d" "$WORK/PelorixOS/pelorix") "; done
done
for _ in $(seq "$RUNS"); do
    for d in "${displays[@]}"; do
        line=$(desktop "$d")
        desks[$d]+="$line,"
        echo "$d desktop (RSS MB, private MiB, idle %, wake-ups/s): $line"
    done
done
# The median of a column of one display's desktop lines.
column() { # display column
    tr ',' '\n' <<< "${desks[$1]}" | awk -v c="$2" 'NF {print $c}' | median
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0) ? a / b : 0 }'; }
row() { # name unit x11 sway weston
    printf '%-26s X11 %7s %-3s  sway %7s (%s)  weston %7s (%s)\n' "$1" "$3" "$2" "$4" \
        "$(ratio "$4" "$3")" "$5" "$(ratio "$5" "$3")"
}
fp() { tr ' ' '\n' <<< "${paints[$1]}" | awk 'NF' | median; }
echo "== medians of $RUNS, ${BENCH_SCREEN:-1920x1080}, quiet ${QUIET} s (ratio to X11)"
row "first paint" ms "$(fp x11)" "$(fp sway)" "$(fp weston)"
for c in 1 2 3 4; do
    name=("" "memory at the desktop, RSS" "private memory" "idle CPU" "idle wake-ups")
    unit=("" MB MiB % /s)
    row "${name[$c]}" "${unit[$c]}" "$(column x11 $c)" "$(column sway $c)" "$(column weston $c)"
done
