#!/usr/bin/env bash
# An include of a higher layer does not compile: each layer's target sees
# only its own folders and those of the layers below it. Tries a file of
# each layer that includes a header of the layer above it, and one that
# includes its own layer's header.
#   check_layers_build.sh COMPILER QT_INCLUDES -- HOST_ROOTS -- CORE_ROOTS -- WINDOWS_ROOTS
set -u
compiler=$1
shift
qt=() host=() core=() windows=()
target=qt
for arg in "$@"; do
    case "$arg" in
    --) case $target in qt) target=host ;; host) target=core ;; core) target=windows ;; esac ;;
    *) eval "$target+=(-I\"\$arg\")" ;;
    esac
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
try() { # EXPECT(compiles|fails) HEADER FLAGS...
    local expect=$1 header=$2
    shift 2
    echo "#include \"$header\"" > "$work/probe.cpp"
    if "$compiler" -std=c++20 -fsyntax-only "${qt[@]}" "$@" "$work/probe.cpp" 2> "$work/err"; then
        got=compiles
    else
        got=fails
    fi
    if [[ $got != "$expect" ]]; then
        echo "FAIL: including $header $got where it $expect"
        head -n 3 "$work/err"
        status=1
    else
        echo "ok: including $header $got"
    fi
}
try compiles host/units.h "${host[@]}"
try fails core/shell.h "${host[@]}"
try fails desktop/desktop.h "${host[@]}" "${core[@]}"
try fails shell/pelorixshell.h "${host[@]}" "${core[@]}" "${windows[@]}"
exit $status
