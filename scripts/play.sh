#!/usr/bin/env bash
# Sets up, builds and starts the player. With an archive path it plays that archive;
# without one it plays the sample game that the build generates.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/setup.sh
scripts/build.sh default
archive=${1:-build/sample.rpg}
exec build/rpgplay "$archive"
