#!/bin/sh
# Installs the build into a fresh prefix, validates the desktop entry and the AppStream metainfo (pedantic),
# checks every installed piece is there (the manual pages and the changelog gzipped, the font a link to the
# system's), then runs the installed program headless from an unrelated directory and compares its title
# screen with the one the build-tree program shows, and the installed orbveil-data on a packaged level. A copy
# of the program with no resources must exit 1.
#   installed-title.sh BUILD_DIR [desktop-file-validate] [appstreamcli]
set -eu
build=$1
validate_desktop=${2:-}
appstream=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"

cmake --install "$build" --prefix "$prefix" >"$work/install.log"
app=io.github.orbveil.orbveil
for f in bin/orbveil bin/orbveil-data share/orbveil/res/Plist.plist share/orbveil/res/levelsout/1.b \
         share/applications/$app.desktop share/metainfo/$app.metainfo.xml \
         share/man/man6/orbveil.6.gz share/man/man6/orbveil-data.6.gz \
         share/doc/orbveil/copyright share/doc/orbveil/changelog.gz share/icons/hicolor/scalable/apps/orbveil.svg \
         share/icons/hicolor/48x48/apps/orbveil.png share/icons/hicolor/512x512/apps/orbveil.png; do
    [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
for f in share/man/man6/orbveil.6.gz share/man/man6/orbveil-data.6.gz share/doc/orbveil/changelog.gz; do
    gzip -t "$prefix/$f" || { echo "not gzipped: $f"; exit 1; }
done
# The font is the system's where the system has it (the game's copy stays in the source tree for the build and
# the browser), else the game's copy.
font="$prefix/share/orbveil/res/fonts/DejaVuSans.ttf"
if [ -f /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf ]; then
    [ -L "$font" ] && [ -f "$font" ] || { echo "the font is not a link to the system's DejaVu Sans: $(ls -l "$font" 2>&1)"; exit 1; }
else
    [ -f "$font" ] && [ ! -L "$font" ] || { echo "the game's own font is not installed: $(ls -l "$font" 2>&1)"; exit 1; }
fi
if [ -n "$validate_desktop" ]; then "$validate_desktop" "$prefix/share/applications/$app.desktop"; fi
if [ -n "$appstream" ]; then "$appstream" validate --no-net --pedantic "$prefix/share/metainfo/$app.metainfo.xml"; fi

# From another directory, with a fresh data directory (a first run: the daily gift is due, as in the gallery).
mkdir "$work/elsewhere"
cat >"$work/title.txt" <<'SCRIPT'
wait 270
screenshot title.png
SCRIPT
(cd "$work/elsewhere" && "$prefix/bin/orbveil" --headless --data-dir "$work/data" --script "$work/title.txt") \
    >"$work/run.log" 2>&1 || { cat "$work/run.log"; echo "the installed program failed"; exit 1; }
mkdir "$work/tree"
(cd "$work/tree" && "$build/platform/desktop/orbveil" --headless --data-dir "$work/tree-data" --script "$work/title.txt") \
    >"$work/tree.log" 2>&1 || { cat "$work/tree.log"; echo "the build-tree program failed"; exit 1; }
cmp "$work/elsewhere/title.png" "$work/tree/title.png" || { echo "the installed program does not show the title screen"; exit 1; }
"$prefix/bin/orbveil-data" level 1 --res "$prefix/share/orbveil/res" >"$work/level.txt"
head -n 1 "$work/level.txt" | grep -q "^level 1 (.*): [0-9]* shots" || { echo "the installed orbveil-data did not show level 1:"; cat "$work/level.txt"; exit 1; }

# Without its resources the program says so in one line and exits 1 (never a black window and exit 0).
mkdir -p "$work/bare/bin"
cp "$prefix/bin/orbveil" "$work/bare/bin/"
set +e
(cd "$work/elsewhere" && "$work/bare/bin/orbveil" --headless --frames 5) >"$work/bare.log" 2>&1
code=$?
set -e
lines=$(wc -l <"$work/bare.log")
if [ "$code" -ne 1 ] || [ "$lines" -ne 1 ] || ! grep -q "cannot find the game's resources" "$work/bare.log"; then
    echo "a program without resources gave exit $code and:"; cat "$work/bare.log"; exit 1
fi
echo "installed program: title screen matches; without resources: $(cat "$work/bare.log")"
