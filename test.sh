#!/usr/bin/env bash
# Installs what is missing, builds and runs every test through CTest,
# headless (the tests use the offscreen platform and their own sample sites).
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
install_packages
build
cd "$BUILD"
ctest --output-on-failure -j"$(nproc)" "$@"
