#!/usr/bin/env bash
# Builds the browser version into build-web/site/ (index.html, orbveil.js, .wasm, .data, manifest, service worker).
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
for pkg in emscripten binaryen ninja-build cmake chromium dpkg-dev patch xz-utils bzip2 gzip; do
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

# The site: our page beside the program, and the licences of everything it ships (linked from the page); the
# service worker's cache is named after what it serves.
site=$out/site
mkdir -p "$site"
web=$root/platform/web
for f in orbveil.js orbveil.wasm orbveil.data; do cp -p "$game/platform/web/$f" "$site/$f"; done
cp -p "$web/index.html" "$web/page.js" "$web/manifest.webmanifest" "$web/licenses.txt" "$site/"
cp -p "$root/res/icon.png" "$site/icon.png"
version=$(cat "$site"/orbveil.{js,wasm,data} "$site"/index.html "$site"/page.js "$site"/manifest.webmanifest \
          "$site"/licenses.txt | sha256sum | cut -c1-12)
sed "s/@VERSION@/$version/" "$web/sw.js" > "$site/sw.js.new" && mv "$site/sw.js.new" "$site/sw.js"
echo "web: site in $site (version $version)"
