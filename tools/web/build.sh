#!/usr/bin/env bash
# Builds the browser version into build-web/site/ (index.html, orbveil.HASH.js, .wasm, .data, manifest, icons,
# service worker; each file also as .gz and .br).
# Installs what it needs from Debian (emscripten, ninja, chromium, node) and the browser tests' npm packages,
# builds the libraries from Debian's source packages (tools/web/deps.sh, reused while unchanged), then the game.
# Usage: tools/web/build.sh [JOBS]        (default 4; ORBVEIL_WEB_OUT=DIR builds elsewhere than build-web)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
jobs=${1:-4}
out=${ORBVEIL_WEB_OUT:-$root/build-web}
mkdir -p "$out"
out=$(cd "$out" && pwd)

# Debian packages (node and npm only when missing: a node from elsewhere may bring its own npm).
need=()
for pkg in emscripten binaryen ninja-build cmake chromium dpkg-dev patch xz-utils bzip2 gzip brotli librsvg2-bin; do
    [ "$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)" = "install ok installed" ] || need+=("$pkg")
done
command -v node >/dev/null || need+=(nodejs)
command -v npm >/dev/null || need+=(npm)
if ((${#need[@]})); then
    echo "web: installing ${need[*]}"
    sudo=""
    [ "$(id -u)" = 0 ] || sudo=sudo
    $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${need[@]}"
fi
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs  # emcc's JavaScript tools need acorn from here

# The browser tests' packages, when their lock file changed.
lock=$root/tests/web/package-lock.json
if [ -f "$lock" ] && ! cmp -s "$lock" "$root/tests/web/node_modules/.package-lock.orbveil" 2>/dev/null; then
    (cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
    cp "$lock" "$root/tests/web/node_modules/.package-lock.orbveil"
fi

"$root/tools/web/deps.sh" "$out" "$jobs"

# The game.
game=$out/game
if [ ! -f "$game/build.ninja" ]; then
    emcmake cmake -S "$root" -B "$game" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORBVEIL_WERROR=ON \
        -DORBVEIL_BUILD_TESTS=OFF -DORBVEIL_BUILD_BENCH=OFF -DORBVEIL_BUILD_TOOLS=OFF \
        -DORBVEIL_WEB_DEPS="$out/deps" -DCMAKE_CROSSCOMPILING_EMULATOR="/usr/bin/node;--no-experimental-fetch" >/dev/null
fi
cmake --build "$game" -j"$jobs" --target orbveil_web

# The site: our page beside the program, and the licences of everything it ships (linked from the page).
# The three big files are named by their content (orbveil.HASH.js, .wasm, .data): a browser may keep them for
# good, the offline cache takes them from the browser's own cache instead of fetching them again, and a new
# build can never be half old, half new. The page and the service worker get the names written into them.
site=$out/site
rm -rf "$site.new"
mkdir -p "$site.new"
web=$root/platform/web
files=""
for f in orbveil.js orbveil.wasm orbveil.data; do
    hash=$(sha256sum "$game/platform/web/$f" | cut -c1-12)
    named=${f%.*}.$hash.${f##*.}
    cp -p "$game/platform/web/$f" "$site.new/$named"
    files="$files${files:+,}\"$f\":\"$named\""
done
sed "s|/\*@FILES@\*/null|{$files}|" "$web/page.js" > "$site.new/page.js"
cp -p "$web/index.html" "$web/manifest.webmanifest" "$web/licenses.txt" "$site.new/"
cp -p "$root/res/icon.png" "$site.new/icon.png"
# The installed app's icons: the game's icon drawn at the sizes phones ask for, and a maskable one whose
# picture keeps inside the circle a launcher may cut out.
rsvg-convert -w 192 -h 192 "$root/assets/art/icon.svg" -o "$site.new/icon-192.png"
rsvg-convert -w 512 -h 512 "$root/assets/art/icon.svg" -o "$site.new/icon-512.png"
rsvg-convert -w 512 -h 512 "$web/icon-maskable.svg" -o "$site.new/icon-maskable-512.png"
version=$(cd "$site.new" && cat $(ls | LC_ALL=C sort) | sha256sum | cut -c1-12)
sed -e "s/@VERSION@/$version/" -e "s|/\*@FILES@\*/null|{$files}|" "$web/sw.js" > "$site.new/sw.js"
# Every file also precompressed, gzip and brotli: tools/web/serve.sh sends the smaller one the browser takes.
for f in "$site.new"/*; do
    case $f in *.png) continue ;; esac
    gzip -9 -n -k "$f"
    brotli -q 11 -k "$f"
done
rm -rf "$site"
mv "$site.new" "$site"
echo "web: site in $site (version $version)"
