#!/usr/bin/env bash
# Thumbnails of 50 photos of 12 megapixels (made once under PHOTOS) as My
# Files decodes them, beside vipsthumbnail on the same files, in one run.
# Usage: tools/bench/thumbnails.sh [RUNS]   (after a build; needs vipsthumbnail
# from libvips-tools)
source "$(dirname "$0")/common.sh"
BENCH="$BUILD/tools/bench/pelorix-bench-waits"
PHOTOS="${PHOTOS:-/tmp/pelorix-photos}"
RUNS="${1:-5}"
OUT="$WORK"
export QT_QPA_PLATFORM=offscreen
"$BENCH" make "$PHOTOS" 2> /dev/null
ms() { local s e; s=$(date +%s%N); "$@" > /dev/null 2>&1; e=$(date +%s%N); echo $(( (e - s) / 1000000 )); }
ours=(); vips=()
for _ in $(seq "$RUNS"); do
    ours+=("$(ms "$BENCH" thumbnails "$PHOTOS")")
    vips+=("$(ms vipsthumbnail -s 48 "$PHOTOS"/*.jpg -o "$OUT/%s.jpg")")
done
a=$(printf '%s\n' "${ours[@]}" | median)
b=$(printf '%s\n' "${vips[@]}" | median)
echo "thumbnails of 50 photos (12 MP): shell ${a} ms, vipsthumbnail ${b} ms (median of $RUNS, whole processes), ratio $(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", a / b }')"
