#!/usr/bin/env bash
# Every animation at 1920x1080 and at 3840x2160 (display scale 2), taken in
# turn in one run with the sample sites: start to the lock cover, the boot's
# progress, the cover's roll-up, the largest window's (the browser's) fade-in
# and fade-out, and the anime assistant's day sidebar sliding out. For each,
# the wall time (median of RUNS) and the 95th percentile of frame time (each
# repaint of the screen with its upload, from PELORIX_FRAME_LOG) over all
# runs, beside the animation's timer interval.
# Usage: tools/bench/animations.sh [RUNS]   (after a build)
# PELORIX=/path/to/pelorix measures another build of the shell.
source "$(dirname "$0")/common.sh"
RUNS="${1:-3}"
bench_setup
pkill -f "Xvfb $DISPLAY" 2> /dev/null || true

declare -A SCREEN_OF=([1080p]=1920x1080 [4k]=3840x2160) DISPLAY_OF=()
for name in 1080p 4k; do
    display=":$((200 + RANDOM % 100))"
    Xvfb "$display" -screen 0 "${SCREEN_OF[$name]}x24" -nolisten tcp > /dev/null 2>&1 &
    DISPLAY_OF[$name]=$display
done
sleep 1

wait_for() { # pattern log [tries of 20 ms]
    for _ in $(seq "${3:-500}"); do grep -q "$1" "$2" 2> /dev/null && return 0; sleep 0.02; done
    echo "timed out waiting for '$1'" >&2
    return 1
}

# One pass on a screen: every animation once, logged to $WORK/<name>-<run>.log.
pass() { # name run
    local name=$1 run=$2 k=1 log="$WORK/$1-$2.log" start pid
    [[ $name == 4k ]] && k=2
    export DISPLAY="${DISPLAY_OF[$name]}"
    # The same fresh folder each time: the icons where they ship, no password.
    rm -rf "$WORK/run" && cp -r "$WORK/PelorixOS" "$WORK/run"
    start=$(date +%s%3N)
    PELORIX_FIRST_PAINT=1 PELORIX_FRAME_LOG=1 "$WORK/run/pelorix" 2> "$log" &
    pid=$!
    echo "start $start" >> "$log.marks"
    wait_for '^cover-shown' "$log"
    sleep 2
    xdotool mousemove $((960 * k)) $((500 * k)) click 1
    wait_for 'animation roll-up end' "$log"
    sleep 1
    xdotool mousemove $((895 * k)) $((1025 * k)) click 1 # the dock's browser
    wait_for 'animation fade-in end' "$log" 1500
    sleep 3 # the page settles
    xdotool mousemove $((386 * k)) $((211 * k)) click 1 # its close button
    wait_for 'animation fade-out end' "$log"
    sleep 1
    xdotool mousemove $((124 * k)) $((220 * k)) click --repeat 2 --delay 80 1 # the anime icon
    sleep 2
    xdotool mousemove $((606 * k)) $((344 * k)) click 1 # its "选择日期"
    wait_for 'animation sidebar-slide end' "$log" 1500
    sleep 1
    kill "$pid"; wait "$pid" 2> /dev/null || true
}

for run in $(seq "$RUNS"); do
    pass 1080p "$run"
    pass 4k "$run"
done

python3 - "$WORK" "$RUNS" << 'PY'
import glob, statistics, sys
work, runs = sys.argv[1], int(sys.argv[2])
# The timer interval of each animation: an interval below a frame runs once
# a frame.
interval = {"boot-progress": 16, "roll-up": 25, "fade-in": 16, "fade-out": 16,
            "sidebar-slide": 50}
def p95(values):
    values = sorted(values)
    return values[min(len(values) - 1, int(round(0.95 * (len(values) - 1))))] if values else 0
result = {}
for name in ("1080p", "4k"):
    walls, frames, covers = {}, {}, []
    for run in range(1, runs + 1):
        lines = [l.split() for l in open(f"{work}/{name}-{run}.log", errors="replace")]
        start = int(open(f"{work}/{name}-{run}.log.marks").read().split()[1])
        frame = [(int(l[1]), int(l[2]) / 1000) for l in lines if len(l) == 3 and l[0] == "frame"]
        begin = {}
        for l in lines:
            if len(l) == 2 and l[0] == "cover-shown":
                covers.append(int(l[1]) - start)
            if len(l) == 4 and l[0] == "animation":
                what, edge, t = l[1], l[2], int(l[3])
                if edge == "begin":
                    begin[what] = t
                elif what in begin:
                    walls.setdefault(what, []).append(t - begin[what])
                    frames.setdefault(what, []).extend(
                        d for s, d in frame if begin[what] <= s <= t)
                    del begin[what]
    result[name] = (walls, frames, covers)
w1, f1, c1 = result["1080p"]
w4, f4, c4 = result["4k"]
m1, m4 = statistics.median(c1), statistics.median(c4)
print(f"start -> lock cover: 1080p {m1:.0f} ms, 4K {m4:.0f} ms, ratio {m4 / m1:.2f}"
      f" (median of {runs}; target <= 1.10)")
print(f"{'animation':<15}{'interval':>9}{'1080p wall':>12}{'4K wall':>10}{'ratio':>7}"
      f"{'1080p p95':>11}{'4K p95':>9}{'4K frames':>11}")
for what in interval:
    if what not in w1 or what not in w4:
        print(f"{what:<15} not seen")
        continue
    a, b = statistics.median(w1[what]), statistics.median(w4[what])
    print(f"{what:<15}{interval[what]:>7}ms{a:>10.0f}ms{b:>8.0f}ms{b / a:>7.2f}"
          f"{p95(f1[what]):>9.1f}ms{p95(f4[what]):>7.1f}ms{len(f4[what]):>11}")
PY
