#!/usr/bin/env bash
# Builds the libraries the web build links, from Debian's source packages, as static WebAssembly
# libraries into OUT/deps (include/, lib/). Each library is rebuilt only when its source version, its
# build recipe below or the compiler changed; its configured build folder is kept under OUT/deps-build.
# Usage: tools/web/deps.sh OUT [JOBS]        (OUT is normally build-web)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
out=$(mkdir -p "$1" && cd "$1" && pwd)
jobs=${2:-4}
prefix=$out/deps
work=$out/deps-build
mkdir -p "$prefix/include" "$prefix/lib" "$work"

export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs  # emcc's JavaScript tools need acorn from here
# Newer node refuses the flag CMake's try_run would use, and its global fetch breaks 3.1.6's loader.
emulator="/usr/bin/node;--no-experimental-fetch"
cflags="-O2 -DNDEBUG"

packages=(zlib libpng1.6 libjpeg-turbo libogg libvorbis freetype pugixml rapidjson cli11 libstb libsdl2 libsdl2-image libsdl2-ttf
          libsdl2-mixer)
declare -A version
while read -r pkg ver; do version[$pkg]=$ver; done < <("$here/apt-sources.sh" "$out/apt" "$out/src" "${packages[@]}")
compiler=$(emcc --version | sed -n 1p)  # sed reads it all: head could leave emcc writing to a closed pipe

# The unpacked source tree of a package (Debian's patches applied), fresh for each build.
unpack() {
    local pkg=$1 dir=$work/$1/src
    rm -rf "$dir"
    mkdir -p "$work/$pkg"
    dpkg-source --no-check --no-copy -x "$out/src/${pkg}_${version[$pkg]}.dsc" "$dir" >/dev/null
    echo "$dir"
}

# A CMake build for Emscripten into the prefix; extra arguments are the package's own options. The configured
# folder is kept while the source version and the compiler stay (its checks take minutes); the sources are
# unpacked with their old dates, so a new version starts from an empty folder.
cmake_build() {
    local src=$1 bld=$2 key
    shift 2
    key="${version[$(basename "$(dirname "$bld")")]} $compiler"
    if [ ! -f "$bld.key" ] || [ "$(cat "$bld.key")" != "$key" ]; then rm -rf "$bld"; fi
    mkdir -p "$bld"
    echo "$key" > "$bld.key"
    emcmake cmake -S "$src" -B "$bld" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_C_FLAGS_RELEASE="$cflags" -DCMAKE_CXX_FLAGS_RELEASE="$cflags" \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
        -DCMAKE_CROSSCOMPILING_EMULATOR="$emulator" -DBUILD_SHARED_LIBS=OFF "$@" >"$bld.configure.log" 2>&1 ||
        { tail -40 "$bld.configure.log" >&2; return 1; }
    cmake --build "$bld" -j"$jobs" >"$bld.build.log" 2>&1 || { tail -40 "$bld.build.log" >&2; return 1; }
    cmake --install "$bld" >/dev/null
}

# Unpacks a package and builds it with CMake into the prefix; extra arguments are its own options.
cmake_package() {
    local pkg=$1 src
    shift
    src=$(unpack "$pkg")
    cmake_build "$src" "$work/$pkg/build" "$@"
}

# Recipes (one function a package; its text is part of the package's stamp)

build_zlib() {
    # zlib's CMake build makes a shared and a static libz.a in one folder under Emscripten: compile it directly.
    local src bld=$work/zlib/build
    src=$(unpack zlib)
    rm -rf "$bld" && mkdir -p "$bld"
    local files=(adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil)
    # As zlib's configure does: the installed zconf.h says that unistd.h and stdarg.h are there.
    sed -e '/^#ifdef HAVE_UNISTD_H.* may be/s/def HAVE_UNISTD_H\(.*\) may be/ 1\1 was/' \
        -e '/^#ifdef HAVE_STDARG_H.* may be/s/def HAVE_STDARG_H\(.*\) may be/ 1\1 was/' "$src/zconf.h" > "$bld/zconf.h"
    printf '%s\n' "${files[@]}" | xargs -P "$jobs" -I{} emcc $cflags -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$src/{}.c" -o "$bld/{}.o"
    rm -f "$prefix/lib/libz.a"
    (cd "$bld" && emar rcs "$prefix/lib/libz.a" "${files[@]/%/.o}")
    cp "$src/zlib.h" "$bld/zconf.h" "$prefix/include/"
}

build_libpng1.6() {
    # The engine decodes its PNG pictures itself.
    cmake_package libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_ROOT="$prefix" -DZLIB_INCLUDE_DIR="$prefix/include" \
        -DZLIB_LIBRARY="$prefix/lib/libz.a"
}

build_libjpeg-turbo() {
    # And its JPEG pictures: the plain C decoder (no SIMD in WebAssembly here), no TurboJPEG API.
    cmake_package libjpeg-turbo -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DREQUIRE_SIMD=OFF \
        -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF
}

build_libogg() {
    cmake_package libogg -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF
}

build_libvorbis() {
    cmake_package libvorbis -DBUILD_TESTING=OFF
}

build_freetype() {
    # Against our zlib: freetype's own copy would clash with libz.a at link time.
    cmake_package freetype -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DZLIB_ROOT="$prefix"
}

build_pugixml() {
    cmake_package pugixml -DPUGIXML_BUILD_TESTS=OFF
}

build_rapidjson() {
    # Headers only.
    local src
    src=$(unpack rapidjson)
    rm -rf "$prefix/include/rapidjson"
    cp -r "$src/include/rapidjson" "$prefix/include/"
}

build_cli11() {
    # Headers only: every program's command line.
    local src
    src=$(unpack cli11)
    rm -rf "$prefix/include/CLI"
    cp -r "$src/include/CLI" "$prefix/include/"
}

build_libstb() {
    # Headers only: the engine's demo scene writes PNGs with stb_image_write.
    local src
    src=$(unpack libstb)
    mkdir -p "$prefix/include/stb"
    cp "$src"/stb_*.h "$prefix/include/stb/"
}

build_libsdl2() {
    # Only what the game uses: video through WebGL (GLES2 renderer), audio through Web Audio, events, timers.
    # No threads (the browser's audio calls back on the main thread) and no dynamic loading.
    cmake_package libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
        -DSDL2_DISABLE_SDL2MAIN=ON -DSDL2_DISABLE_UNINSTALL=ON -DSDL_CCACHE=OFF \
        -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_LOADSO=OFF -DSDL_ATOMIC=OFF -DSDL_CPUINFO=OFF \
        -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF \
        -DSDL_FILESYSTEM=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF \
        -DSDL_OPENGL=OFF -DSDL_OPENGLES=ON -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=OFF -DSDL_OFFSCREEN=OFF
}

build_libsdl2-image() {
    # PNG and JPEG through the bundled stb_image.
    local off=()
    for f in AVIF BMP GIF JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV; do off+=("-DSDL2IMAGE_$f=OFF"); done
    cmake_package libsdl2-image -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
        -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON "${off[@]}" \
        -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF
}

build_libsdl2-ttf() {
    cmake_package libsdl2-ttf -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
        -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
}

build_libsdl2-mixer() {
    # Ogg Vorbis through libvorbisfile (linked in: its default is dlopen), MP3 through the bundled dr_mp3, WAV;
    # nothing else.
    cmake_package libsdl2-mixer -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
        -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF \
        -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
        -DSDL2MIXER_WAVE=ON -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
        -DSDL2MIXER_CMD=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF
}

# What each package is built on: its stamp includes theirs, so a rebuilt dependency rebuilds it.
declare -A needs=([libpng1.6]=zlib [libvorbis]=libogg [freetype]=zlib [libsdl2-image]=libsdl2 [libsdl2-ttf]="libsdl2 freetype"
                  [libsdl2-mixer]="libsdl2 libvorbis")
declare -A stamp
for pkg in "${packages[@]}"; do
    s="${version[$pkg]} $compiler $cflags $(declare -f "build_$pkg" unpack cmake_build cmake_package | sha256sum | cut -c1-16)"
    for dep in ${needs[$pkg]:-}; do s+=" ${stamp[$dep]}"; done
    stamp[$pkg]=$(echo "$s" | sha256sum | cut -c1-16)
    file=$prefix/stamps/$pkg
    if [ -f "$file" ] && [ "$(cat "$file")" = "${stamp[$pkg]}" ]; then
        continue
    fi
    echo "web deps: building $pkg ${version[$pkg]}"
    start=$SECONDS
    "build_$pkg"
    mkdir -p "$prefix/stamps"
    echo "${stamp[$pkg]}" > "$file"
    echo "web deps: $pkg built in $((SECONDS - start)) s"
done
