#!/bin/sh
# Rebuilds the level generator and regenerates res/levelsout/*.b, docs/levels.md and docs/levels.png.
set -e
cd "$(dirname "$0")/../.."
cmake -S . -B build >/dev/null
cmake --build build --target orbveil-levelgen -j8
build/tools/levels/orbveil-levelgen --root . "$@"
