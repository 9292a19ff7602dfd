#!/usr/bin/env bash
# Sets up (packages, build) and starts Orbveil. Extra arguments go to the game, e.g. ./play.sh --data-dir /tmp/save
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/tools/dev/setup.sh" build
cd "$root"
exec "$root/build/platform/desktop/orbveil" "$@"
