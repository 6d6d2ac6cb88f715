# Shared by the benchmark scripts (sourced, not run): a virtual 1920x1080 X
# screen (BENCH_SCREEN=3840x2160 for another size), a copy of the program folder with the sample sites pointed at, and
# the measures the scripts print. Sets ROOT, BUILD, SHELL_BIN, WORK, DISPLAY.
# PELORIX=/path/to/pelorix measures another build of the shell.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="$ROOT/build"
SHELL_BIN="${PELORIX:-$BUILD/PelorixOS/pelorix}"
WORK="$(mktemp -d)"
bench_cleanup() {
    kill $(jobs -p) 2>/dev/null || true
    pkill -f "$WORK/PelorixOS" 2>/dev/null || true
    rm -rf "$WORK"
}
trap bench_cleanup EXIT

# The X screen, then the shell's folder (with the browser library beside the
# program) and the sample sites written into its Sites.ini.
bench_setup() {
    local display=":$((90 + RANDOM % 100))"
    Xvfb "$display" -screen 0 "${BENCH_SCREEN:-1920x1080}x24" -nolisten tcp > /dev/null 2>&1 &
    export DISPLAY="$display"
    sleep 1
    cp -r "$(dirname "$SHELL_BIN")" "$WORK/PelorixOS"
    # A Sites.ini left by ./run.sh points at sample sites long gone.
    rm -f "$WORK/PelorixOS/配置文件/Sites.ini"
    "$BUILD/tools/sample-sites/pelorix-sample-sites" --port 0 \
        --sites-ini "$WORK/PelorixOS/配置文件/Sites.ini" > /dev/null &
    for _ in $(seq 100); do [[ -s "$WORK/PelorixOS/配置文件/Sites.ini" ]] && break; sleep 0.05; done
}

# "<RSS MB> <anonymous MiB> <private MiB>" of a process.
memory_figures() { # pid
    awk -v rss="$(awk '/^VmRSS/ {print $2}' "/proc/$1/status")" '
        /^Anonymous:/ {anon = $2} /^Private_Clean:/ {pc = $2} /^Private_Dirty:/ {pd = $2}
        END { printf "%.1f %.1f %.1f\n", rss * 1.024 / 1000, anon / 1024, (pc + pd) / 1024 }' \
        "/proc/$1/smaps_rollup"
}

# RSS, anonymous and private memory of a process, in words.
memory() { # pid
    memory_figures "$1" | awk '{ printf "RSS %s MB, anonymous %s MiB, private %s MiB", $1, $2, $3 }'
}

# Per thread of a process: "<tid> <nanoseconds run> <voluntary context
# switches>" so far (from schedstat and status).
thread_counts() { # pid
    local t
    for t in /proc/"$1"/task/*; do
        awk -v tid="${t##*/}" 'FNR == 1 && FILENAME ~ /schedstat$/ {ns = $1}
            /^voluntary_ctxt_switches/ {print tid, ns, $2}' "$t/schedstat" "$t/status" 2> /dev/null
    done
}

# "<percent of a core> <wake-ups a second>" of a process over the next
# SECONDS: what each thread alive at the end ran and woke in that time (one
# born meanwhile counts from nothing). Thread by thread, because a thread
# that ends in the middle (a pool's idle thread after 30 s) takes its whole
# life's figures out of a sum over the live threads.
idle_cost() { # seconds pid
    local before
    before=$(thread_counts "$2")
    sleep "$1"
    awk -v s="$1" 'NR == FNR {ns[$1] = $2; sw[$1] = $3; next}
        {dt += $2 - ns[$1]; w += $3 - sw[$1]}
        END { printf "%.3f %.2f\n", 100 * dt / 1e9 / s, w / s }' \
        <(echo "$before") <(thread_counts "$2")
}

# Milliseconds from just before the command starts to the moment the shell
# reports on standard error (first-paint or cover-shown); the command is
# then ended. It must be the program itself, or exec it.
reported() { # what command...
    local what=$1 log="$WORK/fp.log" start pid
    shift
    start=$(date +%s%3N)
    PELORIX_FIRST_PAINT=1 "$@" > /dev/null 2> "$log" &
    pid=$!
    for _ in $(seq 300); do grep -q "^$what" "$log" 2> /dev/null && break; sleep 0.01; done
    kill "$pid" 2> /dev/null; wait "$pid" 2> /dev/null || true
    echo $(($(awk -v w="$what" '$1 == w {print $2; exit}' "$log") - start))
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
