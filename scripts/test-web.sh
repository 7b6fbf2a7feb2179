#!/usr/bin/env bash
# The web player's tests in a real browser: builds the site (scripts/build-web.sh) and the
# desktop pictures it is compared with, installs the npm packages pinned in tests/web's lock
# file, and runs tests/web in Debian's Chromium, headless. Skipped, saying so, only when
# Chromium or Emscripten cannot be installed.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
if ! scripts/setup.sh scripts/packages-web.txt || ! command -v chromium >/dev/null; then
  echo "SKIPPED: the web player's browser tests: Chromium or Emscripten cannot be installed here"
  exit 0
fi
if ! command -v npm >/dev/null; then
  scripts/setup.sh <(echo npm)
fi
scripts/build-web.sh
scripts/build.sh default web_reference >/dev/null
reference=build-web/reference
rm -rf "$reference" build-web/shots
mkdir -p "$reference"
WEB_REFERENCE_DIR=$reference WEB_REFERENCE_DEMO=build/demo.rpg \
  build/tests/system/web/web_reference --gtest_brief=1
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
cd tests/web
node --test --test-concurrency=1 web.test.mjs
