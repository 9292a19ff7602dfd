#!/bin/sh
# Rebuilds the level tools and regenerates res/levelsout/*.b, docs/levels.md and docs/levels.png.
# With --tune it first lets the bot measure every level's shots (tools/levels/tuned-shots.tsv, seed 1,
# 40 games) and afterwards measures the win rates on the new files (docs/levels-bot.tsv, seed 2, 40 games).
set -e
cd "$(dirname "$0")/../.."
cmake -S . -B build-levels -DCMAKE_BUILD_TYPE=Release -DORBVEIL_BUILD_TESTS=OFF -DORBVEIL_BUILD_BENCH=OFF >/dev/null
cmake --build build-levels --target orbveil-levelgen orbveil-levelbot -j8
bin=build-levels/tools/levels
if [ "$1" = "--tune" ]; then
    "$bin/orbveil-levelbot" --root . --level 1 --to 210 --seed 1 --games 40 --tune tools/levels/tuned-shots.tsv >/dev/null
    "$bin/orbveil-levelgen" --root .
    "$bin/orbveil-levelbot" --res res --level 1 --to 210 --seed 2 --games 40 --out docs/levels-bot.tsv >/dev/null
fi
"$bin/orbveil-levelgen" --root .
