#!/bin/sh
# Regenerates every generated asset: res/ (all but res/levelsout/) and docs/art/contact-sheet.png.
#   tools/assets/generate.sh            rebuild the generator and run it on the committed SVG sources
#   tools/assets/generate.sh --svg      first rewrite the SVG sources from tools/assets/make_art.py
# The output is byte-for-byte the same on every run; commit it.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build="${ORBVEIL_ASSET_BUILD:-$root/build-assets}"
if [ "${1:-}" = "--svg" ]; then
  python3 "$root/tools/assets/make_art.py" "$root"
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target orbveil_assetgen -j"$(nproc)"
gen=$(find "$build" -name orbveil_assetgen -type f -perm -u+x | head -n 1)
"$gen" "$root"
