#!/usr/bin/env bash
# Fuzzes every reader of outside data with libFuzzer under AddressSanitizer
# and UndefinedBehaviorSanitizer: builds them with clang in build-fuzz/, then
# runs each target for SECONDS (default 60) from the stored inputs in
# tools/fuzz/corpus/<reader>/; the inputs it finds that widen coverage are
# kept in build-fuzz/corpus/<reader>/ for the next run.
# A crash, hang or sanitizer report stops that target and leaves its input
# as crash-*/timeout-* in build-fuzz/findings/<reader>/: add it to the corpus
# once fixed, and tst_corpus replays it in every test run.
# FUZZ_RUNS=N stops a target after N executions if that comes first
# (FUZZ_RUNS=10000000 tools/fuzz/run.sh 1800 is the long run).
# Usage: tools/fuzz/run.sh [SECONDS] [READER ...]   (needs clang, libclang-rt-14-dev)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="$ROOT/build-fuzz"
SECONDS_EACH="${1:-60}"
shift || true
READERS=("$@")
((${#READERS[@]})) || READERS=(config key daily version timeline weather page picture wire-shell wire-engine)
# The fuzzing compiler is installed on first use, not with the program.
if ! command -v clang++ > /dev/null || ! compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" > /dev/null; then
    sudo=""
    [[ $(id -u) -ne 0 ]] && sudo="sudo"
    $sudo apt-get install -y -qq --no-install-recommends clang libclang-rt-14-dev
fi
SAN="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
if [[ ! -f "$BUILD/build.ninja" ]]; then
    CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DBUILD_TESTING=OFF -DPELORIX_FUZZ=ON \
        -DCMAKE_CXX_FLAGS="$SAN -fsanitize=fuzzer-no-link" -DCMAKE_C_FLAGS="$SAN" \
        -DCMAKE_EXE_LINKER_FLAGS="$SAN" -DCMAKE_SHARED_LINKER_FLAGS="$SAN" > /dev/null
fi
cmake --build "$BUILD" --target $(printf 'fuzz-%s ' "${READERS[@]}") -- -j"$(nproc)"
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1"
for reader in "${READERS[@]}"; do
    corpus="$BUILD/corpus/$reader"
    findings="$BUILD/findings/$reader"
    mkdir -p "$corpus" "$findings"
    log="$findings/run.log"
    status=0
    started=$(date +%s)
    "$BUILD/tools/fuzz/fuzz-$reader" "$corpus" "$ROOT/tools/fuzz/corpus/$reader" -max_total_time="$SECONDS_EACH" -runs="${FUZZ_RUNS:--1}" -timeout=10 \
        -rss_limit_mb=4096 -max_len=262144 -artifact_prefix="$findings/" -print_final_stats=1 \
        > "$log" 2>&1 || status=$?
    runs=$(awk '/stat::number_of_executed_units/ {print $2}' "$log")
    echo "$reader: ${runs:-?} executions in $(($(date +%s) - started)) s, $( ((status)) && echo "FOUND A FAULT (see $findings)" || echo "no fault")"
done
