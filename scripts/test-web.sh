#!/usr/bin/env bash
# The web player's tests in a real browser: builds the desktop pictures the canvas is compared
# with and the site (scripts/build-web.sh), installs the npm packages pinned in tests/web's lock
# file, and runs tests/web in Debian's Chromium, headless. Installs, when missing, the desktop
# build's packages (scripts/packages.txt), the web build's (scripts/packages-web.txt), the
# browser (scripts/packages-web-test.txt) and npm. Skipped, saying so, only when Chromium or
# Emscripten cannot be installed.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/setup.sh
if ! scripts/setup.sh scripts/packages-web.txt || ! scripts/setup.sh scripts/packages-web-test.txt ||
   ! command -v chromium >/dev/null; then
  echo "SKIPPED: the web player's browser tests: Chromium or Emscripten cannot be installed here"
  exit 0
fi
if ! command -v npm >/dev/null; then
  scripts/setup.sh <(echo npm)
fi
scripts/build.sh default web_reference rpgplay_demo >/dev/null
scripts/build-web.sh
reference=build-web/reference
rm -rf "$reference" build-web/shots
mkdir -p "$reference"
WEB_REFERENCE_DIR=$reference WEB_REFERENCE_DEMO=build/demo.rpg \
  build/tests/system/web/web_reference --gtest_brief=1
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
cd tests/web
node --test --test-concurrency=1 web.test.mjs
