#!/usr/bin/env bash
# Idle cost of the shell: starts it on a virtual 1920x1080 X screen with the
# sample sites, lets the boot finish, rolls the cover up, then measures CPU
# time (nanoseconds run, all threads, from schedstat) and wake-ups (context
# switches of all its threads) over a quiet period at the desktop. Then the
# same for the peer: a bare Qt Widgets window with a label set to the time
# every second. With RUNS above 1 the two take turns RUNS times and the
# medians are printed as well.
# On a large screen (BENCH_SCREEN above one and a half times 1920x1080's
# pixels) the shell draws at a display scale and sends its pictures to X
# through shared memory, so that its animations keep their pace; the peer
# then draws the same way, and the figures of a peer drawing at scale 1 with
# plain uploads follow as well.
# Usage: tools/bench/idle.sh [seconds] [RUNS]   (after a build)
source "$(dirname "$0")/common.sh"
SECONDS_QUIET="${1:-30}"
RUNS="${2:-1}"
bench_setup
size="${BENCH_SCREEN:-1920x1080}"
# The shell's own rules: the scale in quarters from 1.5 up, shared memory
# above 1.5 times the pixels.
read -r peer_scale peer_shm < <(awk -v w="${size%x*}" -v h="${size#*x}" 'BEGIN {
    r = w / 1920 < h / 1080 ? w / 1920 : h / 1080
    s = r < 1.5 ? 1 : int(r * 4) / 4
    print s, (w * h > 1.5 * 1920 * 1080) ? 1 : 0 }')
peer() { # command... : the peer as the shell would draw on this screen (run with &)
    if ((peer_shm)); then
        QT_SCALE_FACTOR="$peer_scale" exec "$@"
    else
        QT_XCB_NO_MITSHM=1 exec "$@"
    fi
}
report() { # name "percent wakeups"
    awk -v name="$1" -v p="${2% *}" -v w="${2#* }" \
        'BEGIN { printf "%s: %.3f%% of one core (%.2f ms a second), %.2f wake-ups (context switches) per second\n", name, p, p * 10, w }'
}
shell_runs=(); peer_runs=(); plain_runs=()
for _ in $(seq "$RUNS"); do
    "$WORK/PelorixOS/pelorix" > /dev/null 2>&1 &
    PID=$!
    sleep 8 # boot, picture download, hand-over
    xdotool mousemove 200 200 click 1
    sleep 5 # the roll-up and what follows it
    shell_runs+=("$(idle_cost "$SECONDS_QUIET" "$PID")")
    kill "$PID"; wait "$PID" 2> /dev/null || true
    report "idle at the desktop" "${shell_runs[-1]}"
    peer "$BUILD/tools/bench/pelorix-bench-bare-window" --clock > /dev/null 2>&1 &
    PEER=$!
    sleep 3
    peer_runs+=("$(idle_cost "$SECONDS_QUIET" "$PEER")")
    kill "$PEER"; wait "$PEER" 2> /dev/null || true
    report "peer: bare Qt window with a clock label" "${peer_runs[-1]}"
    if ((peer_shm)); then
        QT_XCB_NO_MITSHM=1 "$BUILD/tools/bench/pelorix-bench-bare-window" --clock > /dev/null 2>&1 &
        PEER=$!
        sleep 3
        plain_runs+=("$(idle_cost "$SECONDS_QUIET" "$PEER")")
        kill "$PEER"; wait "$PEER" 2> /dev/null || true
        report "peer at scale 1, plain uploads" "${plain_runs[-1]}"
    fi
done
if ((RUNS > 1)); then
    medians() { printf '%s\n' "$@" | awk '{print $1}' | median; printf '%s\n' "$@" | awk '{print $2}' | median; }
    report "median of $RUNS, idle at the desktop" "$(medians "${shell_runs[@]}" | paste -sd ' ')"
    report "median of $RUNS, peer" "$(medians "${peer_runs[@]}" | paste -sd ' ')"
    if ((peer_shm)); then
        report "median of $RUNS, peer at scale 1, plain uploads" \
            "$(medians "${plain_runs[@]}" | paste -sd ' ')"
    fi
fi
