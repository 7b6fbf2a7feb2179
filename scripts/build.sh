#!/usr/bin/env bash
# Configures and builds one preset (default, asan or fuzz) into build*/ (RPGPLAY_JOBS compile
# jobs, all cores by default); further arguments name the targets to build (all of them by
# default).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
preset=${1:-default}
shift || true
targets=()
for target in "$@"; do
  targets+=(--target "$target")
done
# Paths inside the tree are hashed relative to it, so a fresh clone elsewhere reuses the cache.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
cmake --preset "$preset" -G Ninja >/dev/null
cmake --build --preset "$preset" -j "${RPGPLAY_JOBS:-$(nproc)}" "${targets[@]}"
