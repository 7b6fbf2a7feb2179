#!/usr/bin/env bash
# Runs every fuzz target of build-fuzz/ for the given number of seconds on its seed corpus.
# Any finding fails the run.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds=${1:-60}
shopt -s nullglob
targets=(build-fuzz/fuzz/fuzz_*)
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets built"
  exit 0
fi
for target in "${targets[@]}"; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  seeds="fuzz/corpus/${name#fuzz_}"
  work="build-fuzz/corpus-work/${name#fuzz_}"
  mkdir -p "$work"
  echo "-- $name for ${seconds}s"
  args=("$work")
  [ -d "$seeds" ] && args+=("$seeds")
  set +e
  "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="build-fuzz/" "${args[@]}" > "build-fuzz/$name.log" 2>&1
  status=$?
  set -e
  tail -n 12 "build-fuzz/$name.log"
  if [ "$status" -ne 0 ]; then
    echo "fuzz target $name found a problem (exit $status)" >&2
    exit 1
  fi
done
