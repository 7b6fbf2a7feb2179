#!/usr/bin/env bash
# Figures of the web player next to the desktop player's: the size of the site without its
# archives, the time from loading the page to the first picture, and the CPU used on the demo's
# title and standing on its start map (a 640 x 400 picture both). The desktop window and the
# browser run one after the other in one private Xvfb: the browser drawing as the desktop does
# (in a window there, WebGL through ANGLE on Mesa's OpenGL, llvmpipe: the like-for-like
# figure), headless on the same GL, and headless with its own software renderer (SwiftShader,
# as the tests run it), each with the page's wake-ups and frames a second. Ends with a table of
# them all. Needs what scripts/test-web.sh installs.
#
#   scripts/measure-web.sh [SECONDS]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds=${1:-10}
scripts/build-web.sh >/dev/null
scripts/build.sh default rpgplay rpgplay_demo >/dev/null
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
site=build-web/site
files=("$site/index.html" "$site/page.js" "$site/page.css" "$site/rpgplay.js" "$site/rpgplay.wasm")
bytes=$(cat "${files[@]}" | wc -c)
compressed=$(for f in "${files[@]}"; do gzip -9c "$f"; done | wc -c)
echo "site without archives: $bytes bytes ($compressed bytes gzip-compressed), $(basename -a "${files[@]}" | tr '\n' ' ')"
# The machine may be shared: the load says how far the figures can be trusted.
echo "load before: $(uptime)"
cd tests/web
RPGPLAY_DESKTOP=../../build/rpgplay RPGPLAY_DEMO=../../build/demo.rpg \
  xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" node measure.mjs "../../$site" "$seconds" \
  2> >(grep -v -E 'XGetInputFocus|dbus|Fontconfig' >&2)
echo "load after: $(uptime)"
