#!/usr/bin/env bash
# Builds the player for web pages into build-web/ (its own build tree, so rebuilds are
# incremental) and writes the static site to build-web/site/: the page (index.html, page.js,
# page.css), the compiled player (rpgplay.js, rpgplay.wasm) and the demo archive. Installs what
# it needs from scripts/packages-web.txt first when it is missing (as root; otherwise it prints
# the apt-get line). RPGPLAY_JOBS bounds the compile jobs.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/setup.sh scripts/packages-web.txt
jobs=${RPGPLAY_JOBS:-$(nproc)}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
# The demo archive is compiled by rpgplay-build: the desktop build's when there is one, else a
# build of the tools alone (no window, tests or benchmarks, so none of their packages).
if [ -f build/build.ninja ]; then
  demo=build/demo.rpg
  scripts/build.sh default rpgplay_demo >/dev/null
else
  demo=build-web-tools/demo.rpg
  if [ ! -f build-web-tools/build.ninja ]; then
    cmake -S . -B build-web-tools -G Ninja -DRPGPLAY_UI=OFF \
      -DRPGPLAY_TESTS=OFF -DRPGPLAY_BENCH=OFF >/dev/null
  fi
  cmake --build build-web-tools -j "$jobs" --target rpgplay_demo >/dev/null
fi
# Debian's Emscripten runs JavaScript tools that need Debian's Node.js modules (acorn), which a
# Node.js installed from elsewhere does not search by itself.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
if [ ! -f build-web/build.ninja ]; then
  launcher=()
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
fi
cmake --build build-web -j "$jobs"
site=build-web/site
rm -rf "$site"
mkdir -p "$site"
cp web/index.html web/page.js web/page.css build-web/rpgplay.js build-web/rpgplay.wasm "$site/"
cp "$demo" "$site/demo.rpg"
echo "The site is in $site/"
