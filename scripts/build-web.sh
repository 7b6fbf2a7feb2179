#!/usr/bin/env bash
# Builds the player for web pages into build-web/ (its own build tree, so rebuilds are
# incremental) and writes the static site to build-web/site/: the page (index.html, page.js,
# page.css), the compiled player (rpgplay.js, rpgplay.wasm) and the demo archive. Installs
# Debian's Emscripten first when it is missing. RPGPLAY_JOBS bounds the compile jobs.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/setup.sh
scripts/setup.sh scripts/packages-web.txt
# The demo archive is compiled by the desktop build's rpgplay-build.
scripts/build.sh default rpgplay_demo >/dev/null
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
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
cmake --build build-web -j "${RPGPLAY_JOBS:-$(nproc)}"
site=build-web/site
rm -rf "$site"
mkdir -p "$site"
cp web/index.html web/page.js web/page.css build-web/rpgplay.js build-web/rpgplay.wasm "$site/"
cp build/demo.rpg "$site/demo.rpg"
echo "The site is in $site/"
