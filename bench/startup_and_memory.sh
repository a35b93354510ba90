#!/usr/bin/env bash
# Two figures of the real program on the packaged Lower Manhattan block, each from a fresh data folder
# (so the first start seeds the tile cache from assets/):
#   - start to map: wall time of a headless run from process start until the frame that first shows the
#     map screen over the built block is drawn and written out as a picture;
#   - peak memory: the largest resident set of a 60 s headless map run, plain and with pictures drawn.
# Usage: bench/startup_and_memory.sh [path/to/fenwisp] [runs]
set -euo pipefail
bin=${1:-build/fenwisp}
runs=${2:-5}
[ -x "$bin" ] || { echo "no program at $bin (make build first)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "needs GNU time (apt-get install time)" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The frame (and its game time) that first shows the map screen.
"$bin" --headless --scene SceneMap --seconds 5 --data "$tmp/probe" --trace "$tmp/probe.trace" >/dev/null 2>&1
read -r at frame < <(awk '$3 == "screen" && $4 == "2" { print $1, $2; exit }' "$tmp/probe.trace")
[ -n "${frame:-}" ] || { echo "the map screen never showed" >&2; exit 1; }

# Until the picture is on disk (its time stamp), so that freeing everything at exit does not count.
best=""
for i in $(seq "$runs"); do
  start=$(date +%s.%N)
  "$bin" --headless --scene SceneMap --frames "$frame" --data "$tmp/start$i" --screenshot "$tmp/map$i.png" \
    --at "$at" >/dev/null 2>&1
  [ -f "$tmp/map$i.png" ] || { echo "run $i drew no picture" >&2; exit 1; }
  ms=$(awk -v a="$start" -v b="$(stat -c %.9Y "$tmp/map$i.png")" 'BEGIN { printf "%.0f", (b - a) * 1000 }')
  if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  echo "start to map drawn, run $i: $ms ms"
done
echo "start to map drawn: best $best ms (frame $frame, game time $at s, the picture written)"

/usr/bin/time -f "%M" -o "$tmp/m" "$bin" --headless --scene SceneMap --seconds 60 --data "$tmp/plain" \
  >/dev/null 2>&1
printf 'peak memory, 60 s headless map run: %d MB\n' $(( $(cat "$tmp/m") / 1024 ))
/usr/bin/time -f "%M" -o "$tmp/m" "$bin" --headless --scene SceneMap --seconds 60 --data "$tmp/drawn" \
  --screenshot "$tmp/a.png" --at 10 --screenshot "$tmp/b.png" --at 30 --screenshot "$tmp/c.png" --at 59 \
  >/dev/null 2>&1
printf 'peak memory, the same with three pictures drawn: %d MB\n' $(( $(cat "$tmp/m") / 1024 ))
