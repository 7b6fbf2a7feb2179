#!/usr/bin/env bash
# Figures of the web player next to the desktop player's: the size of the site without its
# archives, the time from loading the page to the first picture, and the CPU used on the demo's
# title and standing on its start map (a 640 x 400 picture both), by headless Chromium
# (software WebGL: SwiftShader) with the page's wake-ups and frames a second, and by the desktop
# window under Xvfb (software GL: Mesa's llvmpipe), the player alone and with its X server.
# Needs what scripts/test-web.sh installs.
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

# The desktop player on the same scenes, the same way, with the X server that shows its frames
# (the browser's figures include its own compositor).
scripts/build.sh default rpgplay rpgplay_demo >/dev/null
xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash -c '
  seconds=$1
  build/rpgplay build/demo.rpg >/dev/null &
  player=$!
  server=$(pgrep -o -f "Xvfb $DISPLAY ")
  for _ in $(seq 50); do
    window=$(xdotool search --name "GUI Test" 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 0.2
  done
  ticks=$(getconf CLK_TCK)
  used() { awk "{print \$14 + \$15}" /proc/$1/stat; }
  measure() {
    sleep 2
    local p0 x0 p1 x1
    p0=$(used $player); x0=$(used $server)
    sleep "$seconds"
    p1=$(used $player); x1=$(used $server)
    awk -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v t="$ticks" -v s="$seconds" -v what="$1" \
      "BEGIN {printf \"desktop player %s: %.1f%% of one core over %s s, with its X server %.1f%%\n\", what, 100 * p / t / s, s, 100 * (p + x) / t / s}"
  }
  measure "on the demo'"'"'s title"
  xdotool key --window "$window" Return
  measure "standing on the demo'"'"'s start map"
  kill $player
' measure "$seconds" 2> >(grep -v XGetInputFocus >&2)
