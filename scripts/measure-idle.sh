#!/usr/bin/env bash
# Measures what the player costs in three scenes: the title screen (with keys it ignores), the
# start map with the party standing for SECONDS, and the start map with the party walking back
# and forth for SECONDS. For each: the CPU share of one core, the frames drawn, the intervals
# between ticks (the tick is due every 56 ms) and how long a key event sent to the window takes
# to reach the key handler. Runs the player's own window and main loop under a private Xvfb.
#
#   scripts/measure-idle.sh [SECONDS] [ARCHIVE] [SCENE...]
#
# Builds into build-bench/ (BUILD_DIR overrides); the archive defaults to the demo game, the
# scenes to "title stand walk".
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds=${1:-10}
build=${BUILD_DIR:-build-bench}
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing: run scripts/setup.sh" >&2; exit 1; }
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRPGPLAY_TESTS=OFF >/dev/null
cmake --build "$build" --target idle_probe rpgplay_demo -j "${RPGPLAY_JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}" >/dev/null
archive=${2:-$build/demo.rpg}
scenes=("${@:3}")
[ ${#scenes[@]} -gt 0 ] || scenes=(title stand walk)
for scene in "${scenes[@]}"; do
  xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$build/bench/render/idle_probe" "$archive" "$seconds" "$scene"
done
