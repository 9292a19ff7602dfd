#!/usr/bin/env bash
# Builds the Debian package from debian/ with dpkg-buildpackage (-us -uc -b) in a copy of the tree, so that
# nothing is written beside the work tree, and leaves the .debs, .buildinfo and .changes in OUT.
#   tools/dev/debian-package.sh [--twice] [OUT]     OUT defaults to build-deb/ in the tree
#   --twice   builds it once more in the same folder with the same SOURCE_DATE_EPOCH and checks that every
#             .deb has the same bytes (the package is reproducible)
# JOBS=N sets the build's parallel jobs (default: the number of processors). Missing Build-Depends are
# installed with apt when run as root.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
twice=0
if [[ "${1:-}" == "--twice" ]]; then twice=1; shift; fi
out="${1:-$root/build-deb}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
jobs="${JOBS:-$(nproc)}"

version="$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)"
SOURCE_DATE_EPOCH="$(dpkg-parsechangelog -l "$root/debian/changelog" -S Timestamp)"
export SOURCE_DATE_EPOCH
export DEB_BUILD_OPTIONS="parallel=$jobs${DEB_BUILD_OPTIONS:+ $DEB_BUILD_OPTIONS}"
work="$out/src"
src="$work/orbveil-$version"

# The tree's files as git sees them (committed or not, ignored ones left out).
export_tree() {
    rm -rf "$work"
    mkdir -p "$src"
    (cd "$root" && git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' f; do [[ -e "$f" || -L "$f" ]] && printf '%s\0' "$f"; done |
        tar --null -T - -cf -) | tar -xf - -C "$src"
}

build() {
    export_tree
    if ! (cd "$src" && dpkg-checkbuilddeps >/dev/null 2>&1); then
        if [[ "$(id -u)" == 0 ]]; then
            DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 build-dep -y -qq "$src" >/dev/null
        else
            (cd "$src" && dpkg-checkbuilddeps)
        fi
    fi
    echo "debian: dpkg-buildpackage -us -uc -b in $src (log: $out/build$1.log)"
    if ! (cd "$src" && dpkg-buildpackage -us -uc -b) >"$out/build$1.log" 2>&1; then
        tail -n 40 "$out/build$1.log"
        echo "debian: the package build failed"
        return 1
    fi
    # The package build has no -Werror (a distribution's newer compiler must not break it), but this tree
    # builds without a warning.
    if grep -E '^[^ ]+:[0-9]+:[0-9]+: warning: ' "$out/build$1.log"; then
        echo "debian: the package build gave compiler warnings (log: $out/build$1.log)"
        return 1
    fi
    rm -f "$out"/*.deb "$out"/*.ddeb "$out"/*.buildinfo "$out"/*.changes
    mv "$work"/*.deb "$work"/*.buildinfo "$work"/*.changes "$out/"
}

build ""
if ((twice)); then
    rm -rf "$out/first"
    mkdir "$out/first"
    cp -p "$out"/*.deb "$out/first/"
    build "-again"
    for deb in "$out"/first/*.deb; do
        name="$(basename "$deb")"
        if ! cmp -s "$deb" "$out/$name"; then
            echo "debian: $name differs between two builds with SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH"
            if command -v diffoscope >/dev/null; then diffoscope "$deb" "$out/$name" | head -n 80 || true; fi
            exit 1
        fi
    done
    echo "debian: two builds gave the same bytes: $(cd "$out/first" && sha256sum -- *.deb | tr '\n' ' ')"
fi
rm -rf "$work"
ls "$out"/*.deb
