#!/usr/bin/env bash
# What the build cannot see of the layers (each layer's target sees only its
# own and lower layers' folders, so an include the wrong way fails to
# compile, which the test layers_by_build shows): Qt WebEngine outside the
# engine's program, and a window reaching into another's elements.
set -u
cd "$(dirname "$0")/../src"
status=0
web=$(grep -rlE '#include <QWebEngine|#include <QtWebEngine' . \
    | grep -vE '^\./engine/')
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
(( status == 0 )) && echo "layers: the web engine only in its program, no window reaches into another"
exit $status
