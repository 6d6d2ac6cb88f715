#!/usr/bin/env bash
# Installs what is missing, builds, lays out build/PelorixOS, starts the
# sample sites on 127.0.0.1, points 配置文件/Sites.ini at them and starts the
# shell full-screen on the current display.
#   ./run.sh            against the sample sites
#   ./run.sh --public   against the public sites (no Sites.ini)
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
install_packages
build

FOLDER="$BUILD/PelorixOS"
SITES_INI="$FOLDER/配置文件/Sites.ini"
SITES_PID=""
cleanup() { [[ -n "$SITES_PID" ]] && kill "$SITES_PID" 2>/dev/null || true; }
trap cleanup EXIT

if [[ "${1:-}" == "--public" ]]; then
    rm -f "$SITES_INI"
else
    rm -f "$SITES_INI"
    "$BUILD/tools/sample-sites/pelorix-sample-sites" --port 0 --sites-ini "$SITES_INI" > "$BUILD/sample-sites.log" 2>&1 &
    SITES_PID=$!
    for _ in $(seq 100); do [[ -s "$SITES_INI" ]] && break; sleep 0.05; done
    [[ -s "$SITES_INI" ]] || { echo "sample sites did not start; see $BUILD/sample-sites.log" >&2; exit 1; }
    echo "Sample sites: $(head -n1 "$BUILD/sample-sites.log")"
fi

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "No display found: running on a virtual 1920x1080 X screen (xvfb-run)." >&2
    set +e
    xvfb-run -a -s '-screen 0 1920x1080x24' "$FOLDER/pelorix"
    status=$?
else
    set +e
    "$FOLDER/pelorix"
    status=$?
fi
exit $status
