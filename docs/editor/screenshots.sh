#!/bin/sh
# Makes the pictures of docs/editor.md headless: the editor on the short test level, a few edits, a scroll.
# Usage: docs/editor/screenshots.sh [BUILD_DIR]   (run from the source tree; default build dir: build)
set -e
build=${1:-build}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p "$data/levelsout"
cp tests/data/levels/levelsout/1.b "$data/levelsout/1.b"
out=$(pwd)/docs/editor
cat > "$data/script.txt" <<SCRIPT
wait 60
screenshot $out/open.png
# kind 3, then three cells of row 3
tap 152.5 213.5
wait 8
tap 61 921
tap 122 921
tap 183 921
# a bomb in row 4
tap 152.5 152.5
wait 8
tap 335.5 868
# the candy brush on the middle bubble of the three
tap 457.5 152.5
wait 8
tap 122 921
# two more shots
tap 620 152.5
tap 620 152.5
wait 10
screenshot $out/editing.png
# drag the field up by 300 units
down 360 600
move 360 750
wait 2
move 360 900
wait 2
up 360 900
wait 5
screenshot $out/scrolled.png
tap 180 61
wait 2
SCRIPT
"$build/platform/desktop/orbveil" --headless --data-dir "$data" --edit 1 --script "$data/script.txt"
