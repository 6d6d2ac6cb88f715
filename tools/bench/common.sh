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

# RSS, anonymous and private memory of a process.
memory() {
    local pid=$1
    awk -v rss="$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")" '
        /^Anonymous:/ {anon = $2} /^Private_Clean:/ {pc = $2} /^Private_Dirty:/ {pd = $2}
        END { printf "RSS %.1f MB, anonymous %.1f MiB, private %.1f MiB", rss * 1.024 / 1000, anon / 1024, (pc + pd) / 1024 }' \
        "/proc/$pid/smaps_rollup"
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
