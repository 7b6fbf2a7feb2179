#!/usr/bin/env bash
# Figures of the web player next to the desktop player's: the size of the site without its
# archives, the time from loading the page to the first picture, and the CPU used standing on
# the demo's start map, by headless Chromium (software WebGL) and by the desktop window under
# Xvfb (software GL).
#
#   scripts/measure-web.sh [SECONDS]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds=${1:-10}
scripts/build-web.sh >/dev/null
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
site=build-web/site
files=("$site/index.html" "$site/page.js" "$site/page.css" "$site/rpgplay.js" "$site/rpgplay.wasm")
bytes=$(cat "${files[@]}" | wc -c)
compressed=$(for f in "${files[@]}"; do gzip -9c "$f"; done | wc -c)
echo "site without archives: $bytes bytes ($compressed bytes gzip-compressed), $(basename -a "${files[@]}" | tr '\n' ' ')"
(cd tests/web && node measure.mjs "../../$site" "$seconds")

# The desktop player on the same map, the same way.
xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash -c '
  build/rpgplay build/demo.rpg >/dev/null &
  player=$!
  for _ in $(seq 50); do
    window=$(xdotool search --name "GUI Test" 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 0.2
  done
  sleep 1
  xdotool key --window "$window" Return
  sleep 2
  ticks=$(getconf CLK_TCK)
  before=$(awk "{print \$14 + \$15}" /proc/$player/stat)
  sleep '"$seconds"'
  after=$(awk "{print \$14 + \$15}" /proc/$player/stat)
  kill $player
  echo "desktop player standing on the demo'"'"'s start map: $(awk "BEGIN {printf \"%.1f\", 100 * ($after - $before) / $ticks / '"$seconds"'}")% of one core over '"$seconds"' s"
'
