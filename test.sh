#!/usr/bin/env bash
# Installs what is missing, builds and runs every test through CTest,
# headless (the tests use the offscreen platform and their own sample sites),
# then builds and runs the same suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer (PELORIX_NO_SANITIZE=1 skips that round).
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
install_packages
build
(cd "$BUILD" && ctest --output-on-failure -j"$(nproc)" "$@")
if [[ -z "${PELORIX_NO_SANITIZE:-}" ]]; then
    echo "== The same tests under AddressSanitizer and UndefinedBehaviorSanitizer =="
    tools/sanitize/run.sh "$@"
fi
