# Shared by the checks that run the real program on a virtual X screen
# (sourced, not run): a work folder cleaned up on exit, fail(), and the
# steps to start the screen, the sample sites and the shell up to its lock
# cover, and wait_for(). Sets work, pid, DISPLAY.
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
    [[ -f "$work/stderr" ]] && { echo "-- the program's standard error, last lines:"; tail -n 40 "$work/stderr"; }
    exit 1
}

# A 1920x1080 X screen, answering before this returns.
start_screen() {
    local display=":$((200 + RANDOM % 500))"
    Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp > /dev/null 2>&1 &
    export DISPLAY="$display"
    for _ in $(seq 100); do xdotool getdisplaygeometry > /dev/null 2>&1 && break; sleep 0.05; done
}

# A copy of the build's program folder, its Sites.ini pointing at sample
# sites started with the given extra arguments.
start_sites() { # BUILD_DIR [sample-sites arguments...]
    local build=$1 ini="$work/PelorixOS/配置文件/Sites.ini"
    shift
    cp -r "$build/PelorixOS" "$work/PelorixOS"
    rm -f "$ini"
    "$build/tools/sample-sites/pelorix-sample-sites" --port 0 "$@" --sites-ini "$ini" > /dev/null &
    for _ in $(seq 100); do [[ -s "$ini" ]] && break; sleep 0.05; done
    [[ -s "$ini" ]] || fail "the sample sites did not start"
}

# The shell, up to the hand-over to the lock cover (reported on standard
# error). Leaks are not what is looked at here: a sanitized build would
# spend its end on the leak check.
start_shell() {
    PELORIX_FIRST_PAINT=1 ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        "$work/PelorixOS/pelorix" 2> "$work/stderr" &
    pid=$!
    wait_for "$work/stderr" '^cover-shown' "the boot did not reach the lock cover"
}

# Waits up to 30 s for a line matching PATTERN in FILE; fails with WHAT.
wait_for() { # FILE PATTERN WHAT
    for _ in $(seq 300); do grep -q "$2" "$1" && return; sleep 0.1; done
    fail "$3"
}
