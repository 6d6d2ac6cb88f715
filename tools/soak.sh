#!/usr/bin/env bash
# Keeps the shell busy for MINUTES (default 10) with scripted input on the
# offscreen screen and the sample sites: every window opened and closed,
# wallpapers switched, anime days chosen, the browser on a page. Prints the
# longest stall of the screen's thread and the memory after warm-up and at
# the end; a crash ends it with the signal's status.
# Usage: tools/soak.sh [MINUTES] [--no-browser]   (after a build)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
export QT_QPA_PLATFORM="offscreen:configfile=$ROOT/tools/harness/offscreen.json"
export QT_QUICK_BACKEND=software QT_MEDIA_BACKEND=gstreamer
[[ $(id -u) -eq 0 ]] && export QTWEBENGINE_DISABLE_SANDBOX=1
exec "$ROOT/build/tools/bench/pelorix-soak" "${1:-10}" "${@:2}" 2> >(grep -v -E '^(QStandardPaths|\[|ALSA lib|AL lib|qt.multimedia)' >&2)
