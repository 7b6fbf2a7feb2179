#!/usr/bin/env bash
# Sets up, builds and starts the player. With an archive path it plays that archive;
# without one it plays the demo game that the build compiles from demo/.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/setup.sh
scripts/build.sh default rpgplay rpgplay_demo
archive=${1:-build/demo.rpg}
exec build/rpgplay "$archive"
