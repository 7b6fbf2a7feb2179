#!/usr/bin/env bash
# Builds the web player's site (scripts/build-web.sh, which installs Emscripten and the demo's
# compiler when they are missing) and serves it, printing the address to open in a browser;
# Ctrl+C stops the server. PORT picks the port (8000 by default, 0 for any free one). The site
# is served to this machine alone unless HOST=0.0.0.0 is given, which lets other machines of
# the network (a phone, to try the touch controls) open it too.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/build-web.sh
echo "Open this address in a browser (Ctrl+C stops the server):"
exec node scripts/serve-site.mjs build-web/site "${PORT:-8000}" "${HOST:-127.0.0.1}"
