#!/usr/bin/env bash
# Makes the short sample video with sound shipped in the User folder:
# five seconds of a bouncing ball and a soft tone, VP8 and Vorbis in Matroska.
set -euo pipefail
out="${1:-data/User/示例视频.mkv}"
gst-launch-1.0 -q videotestsrc pattern=ball num-buffers=150 foreground-color=0xffffc36b background-color=0xff27406e motion=sweep \
    ! video/x-raw,width=640,height=360,framerate=30/1 ! vp8enc deadline=1 target-bitrate=400000 ! queue ! mux. \
    audiotestsrc wave=sine freq=440 volume=0.3 num-buffers=220 ! audio/x-raw,rate=44100,channels=2 \
    ! audioconvert ! vorbisenc ! queue ! mux. \
    matroskamux name=mux ! filesink location="$out"
