#!/usr/bin/env bash
# Builds the whole program and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer (gcc) in build-asan/ and runs the test suite
# there. Any report fails its test; the only suppressions are leaks inside
# libraries below Qt and the web engine (lsan.supp, each with its reason).
#   tools/sanitize/run.sh [CTEST ARGS...]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="$ROOT/build-asan"
SAN="-fsanitize=address,undefined -fno-omit-frame-pointer"
if [[ ! -f "$BUILD/build.ninja" ]]; then
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_CXX_FLAGS="$SAN -O1" -DCMAKE_EXE_LINKER_FLAGS="$SAN" \
        -DCMAKE_SHARED_LINKER_FLAGS="$SAN" > /dev/null
fi
cmake --build "$BUILD" -- -j"$(nproc)"
# Full unwinding at each allocation, so a leak's stack reaches the library
# that made it and the suppressions can tell it from ours.
# new_delete_type_mismatch: the web engine's Chromium deletes some of its
# own objects through a base of another size (seen when a page closes); it
# cannot be suppressed by library, and the program's code is compiled with
# the same checks of every other kind.
export ASAN_OPTIONS="detect_leaks=1:fast_unwind_on_malloc=0:new_delete_type_mismatch=0:detect_stack_use_after_return=0"
export LSAN_OPTIONS="suppressions=$ROOT/tools/sanitize/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
cd "$BUILD"
log="$BUILD/sanitized-tests.log"
if ctest --output-on-failure -j"$(nproc)" "$@" 2>&1 | tee "$log"; [[ ${PIPESTATUS[0]} -eq 0 ]]; then
    exit 0
fi
# LeakSanitizer's own stop-the-world tracer sometimes crashes at exit
# ("Tracer caught signal 11"), after every test function passed and before
# any leak is looked at: a known fault of the sanitizer runtime, not a
# report. Only then are the failed tests run once more.
if grep -q "LeakSanitizer has encountered a fatal error" "$log"; then
    echo "== LeakSanitizer's tracer crashed at exit: running the failed tests once more =="
    ctest --output-on-failure --rerun-failed
else
    exit 1
fi
