#!/usr/bin/env bash
# Builds the web player's site (scripts/build-web.sh) and serves it on this machine, printing
# the address to open in a browser; Ctrl+C stops the server. PORT picks the port (8000 by
# default, 0 for any free one).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/build-web.sh
echo "Open this address in a browser (Ctrl+C stops the server):"
exec node scripts/serve-site.mjs build-web/site "${PORT:-8000}"
