#!/usr/bin/env bash
# Layers depend one way: host <- web <- core <- desktop, bars, apps <- shell
# <- app; the web engine's own program stands on host alone. Fails naming
# every include of a higher layer from a lower one, and any Qt WebEngine
# include outside the engine's program.
set -u
cd "$(dirname "$0")/../src"
status=0
check() { # folder, higher folders...
    local folder=$1; shift
    local pattern
    pattern="#include \"($(IFS='|'; echo "$*"))/"
    if grep -rnE "$pattern" "$folder"; then
        echo "FAIL: $folder includes a higher layer"
        status=1
    fi
}
check host web core desktop bars apps shell app
check web core desktop bars apps shell app
check core desktop bars apps shell app
check desktop shell app
check bars shell app
check apps shell app
check shell app
check webengine web core desktop bars apps shell app
web=$(grep -rlE '#include <QWebEngine|#include <QtWebEngine' . \
    | grep -vE '^\./webengine/')
if [[ -n "$web" ]]; then
    echo "FAIL: Qt WebEngine outside the engine's program:"; echo "$web"
    status=1
fi
# A window's elements are its own: no file reaches into another window's
# (its e() or c()); windows call each other's methods.
reach=$(grep -rnE '([A-Za-z0-9_)]\.|->)(e|c)\(\)' . | grep -v 'this->')
if [[ -n "$reach" ]]; then
    echo "FAIL: reaches into another window's elements:"; echo "$reach"
    status=1
fi
(( status == 0 )) && echo "layers: every include points down, no window reaches into another"
exit $status
