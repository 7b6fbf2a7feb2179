#!/usr/bin/env bash
# Sets up, builds and runs every test: the normal build, the web player in a headless browser,
# the sanitizer build, a soak of the sanitizer build's player (SOAK_MINUTES, 1 by default) and
# the fuzzers for a bounded time (FUZZ_SECONDS for each target, 60 by default).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/setup.sh
jobs=${RPGPLAY_JOBS:-$(nproc)}

echo "== normal build"
scripts/build.sh default
ctest --preset default -j "$jobs"

echo "== web player"
scripts/test-web.sh

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
scripts/build.sh asan
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --preset asan -j "$jobs"

echo "== soak: the sanitizer build of the player under random keys"
scripts/soak.sh "${SOAK_MINUTES:-1}"

echo "== fuzzing"
scripts/build.sh fuzz
scripts/fuzz.sh "${FUZZ_SECONDS:-60}"
