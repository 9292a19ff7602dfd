#!/usr/bin/env bash
# Serves the browser build (build-web/site, from tools/web/build.sh) on http://127.0.0.1:PORT/ only.
# Usage: tools/web/serve.sh [PORT] [SITE_DIR]        (default 8080)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
port=${1:-8080}
site=${2:-$root/build-web/site}
[ -f "$site/index.html" ] || { echo "serve: no site in $site; run tools/web/build.sh first" >&2; exit 1; }
exec node "$root/tools/web/server.js" "$site" "$port"
