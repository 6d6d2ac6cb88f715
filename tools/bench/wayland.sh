#!/usr/bin/env bash
# The shell's weight on Wayland beside X11, in one run on one machine: a
# virtual X screen (Xvfb) and a headless sway (software rendering), both
# 1920x1080 (BENCH_SCREEN for another size), with the sample sites.
#   - process start to first paint, median of RUNS starts on each;
#   - memory at the desktop after the boot, the roll-up and QUIET seconds;
#   - idle at the desktop over the next QUIET seconds: CPU time and wake-ups
#     (as idle.sh measures them).
# The two displays take turns RUNS times for the idle and memory figures;
# the medians are printed, with Wayland's ratio to X11.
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
unset WAYLAND_DISPLAY DISPLAY

# A program on one display or the other, in place of the caller (started
# with &, $! is the program itself).
on() { # x11|wayland COMMAND...
    if [[ $1 == x11 ]]; then
        exec env DISPLAY="$X_DISPLAY" QT_QPA_PLATFORM=xcb "${@:2}"
    else
        exec env WAYLAND_DISPLAY="$W_DISPLAY" QT_QPA_PLATFORM=wayland "${@:2}"
    fi
}
first_paint() { # x11|wayland
    local log="$WORK/fp.log" start pid
    start=$(date +%s%3N)
    on "$1" PELORIX_FIRST_PAINT=1 "$WORK/PelorixOS/pelorix" > /dev/null 2> "$log" &
    pid=$!
    for _ in $(seq 300); do grep -q "^first-paint" "$log" 2> /dev/null && break; sleep 0.01; done
    kill "$pid" 2> /dev/null; wait "$pid" 2> /dev/null || true
    echo $(($(awk '$1 == "first-paint" {print $2; exit}' "$log") - start))
}
ran_ns() { cat /proc/"$1"/task/*/schedstat 2> /dev/null | awk '{s += $1} END {print s}'; }
switches() { cat /proc/"$1"/task/*/status | awk '/voluntary_ctxt_switches/ {s += $2} END {print s}'; }
mem_mb() { awk '/^VmRSS/ {printf "%.1f", $2 * 1.024 / 1000}' "/proc/$1/status"; }
private_mib() { awk '/^Private_(Clean|Dirty):/ {s += $2} END {printf "%.1f", s / 1024}' "/proc/$1/smaps_rollup"; }
# Prints "<RSS MB> <private MiB> <percent of a core> <wake-ups a second>".
desktop() { # x11|wayland
    local pid t0 w0 rss private
    on "$1" PELORIX_FIRST_PAINT=1 "$WORK/PelorixOS/pelorix" > /dev/null 2> "$WORK/desk.log" &
    pid=$!
    for _ in $(seq 300); do grep -q "^cover-shown" "$WORK/desk.log" && break; sleep 0.05; done
    sleep 3 # the picture download and what follows the hand-over
    if [[ $1 == x11 ]]; then DISPLAY=$X_DISPLAY xdotool mousemove 200 200 click 1; else click 200 200; fi
    sleep "$QUIET"
    rss=$(mem_mb "$pid"); private=$(private_mib "$pid")
    t0=$(ran_ns "$pid"); w0=$(switches "$pid")
    sleep "$QUIET"
    awk -v rss="$rss" -v pr="$private" -v dt=$(($(ran_ns "$pid") - t0)) -v s="$QUIET" \
        -v w=$(($(switches "$pid") - w0)) 'BEGIN { printf "%s %s %.3f %.2f\n", rss, pr, 100 * dt / 1e9 / s, w / s }'
    kill "$pid"; wait "$pid" 2> /dev/null || true
}

fx=(); fw=(); dx=(); dw=()
for _ in $(seq "$RUNS"); do
    fx+=("$(first_paint x11)"); fw+=("$(first_paint wayland)")
done
for _ in $(seq "$RUNS"); do
    dx+=("$(desktop x11)"); echo "X11 desktop: ${dx[-1]}"
    dw+=("$(desktop wayland)"); echo "Wayland desktop: ${dw[-1]}"
done
column() { printf '%s\n' "${@:2}" | awk -v c="$1" '{print $c}' | median; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0) ? a / b : 0 }'; }
row() { # name unit x11 wayland
    printf '%-28s X11 %8s %-5s Wayland %8s %-5s ratio %s\n' "$1" "$3" "$2" "$4" "$2" "$(ratio "$4" "$3")"
}
echo "== medians of $RUNS, ${BENCH_SCREEN:-1920x1080}, quiet ${QUIET} s"
row "first paint" ms "$(printf '%s\n' "${fx[@]}" | median)" "$(printf '%s\n' "${fw[@]}" | median)"
row "memory at the desktop, RSS" MB "$(column 1 "${dx[@]}")" "$(column 1 "${dw[@]}")"
row "private memory" MiB "$(column 2 "${dx[@]}")" "$(column 2 "${dw[@]}")"
row "idle CPU" "%" "$(column 3 "${dx[@]}")" "$(column 3 "${dw[@]}")"
row "idle wake-ups" "/s" "$(column 4 "${dx[@]}")" "$(column 4 "${dw[@]}")"
