#!/usr/bin/env bash
# Sets up, builds and starts the player. With an archive path it plays that archive;
# without one it plays the demo game that the build compiles from demo/. The authors' tools are
# built too, each into build/tools/NAME/.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/setup.sh
tools=(rpgplay-build rpgplay-info rpgplay-render rpgplay-replay rpgplay-export rpgplay-sample)
scripts/build.sh default rpgplay rpgplay_demo "${tools[@]}"
echo "The player is build/rpgplay; the tools are build/tools/build/rpgplay-build,"
echo "build/tools/info/rpgplay-info, build/tools/render/rpgplay-render,"
echo "build/tools/replay/rpgplay-replay, build/tools/export/rpgplay-export and"
echo "build/tools/sample/rpgplay-sample."
archive=${1:-build/demo.rpg}
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Built build/rpgplay, but there is no display to open its window on." >&2
  echo "Run this in a desktop session, or try: xvfb-run -a build/rpgplay $archive" >&2
  exit 1
fi
exec build/rpgplay "$archive"
