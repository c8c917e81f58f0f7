#!/usr/bin/env bash
# Makes the intro movie and the players' test movie into the data tree.
# usage: make-movie.sh MOVIEGEN WORK_DIR JINGLE_WAV INTRO_MP4 TEST_MP4
set -euo pipefail
moviegen=$1 work=$2 jingle=$3 intro=$4 test=$5

rm -rf "$work"
mkdir -p "$work" "$(dirname "$intro")" "$(dirname "$test")"
"$moviegen" "$work"
# Four rasterisers at a time: the build machine is shared.
find "$work" -name 'frame_*.svg' -print0 |
  xargs -0 -P 4 -I{} sh -c 'rsvg-convert -w 1280 -h 720 "$1" -o "${1%.svg}.png"' _ {}

# 720p H.264 with the jingle as AAC; the pictures are held to 24 frames a second.
ffmpeg -nostdin -loglevel error -y -framerate 4 -i "$work/frame_%03d.png" -i "$jingle" \
  -map 0:v -map 1:a -c:v libx264 -preset veryfast -pix_fmt yuv420p -r 24 -c:a aac -b:a 96k \
  -movflags +faststart "$work/intro.mp4"
mv "$work/intro.mp4" "$intro"

# Six pictures at 10 a second, red over blue (the top is red), with 0.6 s of tone.
ffmpeg -nostdin -loglevel error -y -f lavfi -i "color=c=red:s=160x90:r=10:d=0.6,drawbox=y=45:w=160:h=45:color=blue:t=fill" \
  -f lavfi -i "sine=frequency=440:duration=0.6:sample_rate=44100" \
  -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -b:a 64k "$work/test.mp4"
mv "$work/test.mp4" "$test"
