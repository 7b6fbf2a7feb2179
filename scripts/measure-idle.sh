#!/usr/bin/env bash
# Measures what the player costs while it idles on the title screen: the CPU share of one core,
# the intervals between ticks (the tick is due every 56 ms) and how long a key event sent to the
# window takes to reach the key handler. Runs the player's own window and main loop under a
# private Xvfb.
#
#   scripts/measure-idle.sh [SECONDS] [ARCHIVE]
#
# Builds into build-bench/ (BUILD_DIR overrides); the archive defaults to the sample game.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds=${1:-10}
build=${BUILD_DIR:-build-bench}
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing: run scripts/setup.sh" >&2; exit 1; }
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRPGPLAY_TESTS=OFF >/dev/null
cmake --build "$build" --target idle_probe sample_archive -j "$(( $(nproc) < 8 ? $(nproc) : 8 ))" >/dev/null
archive=${2:-$build/sample.rpg}
xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$build/bench/render/idle_probe" "$archive" "$seconds"
