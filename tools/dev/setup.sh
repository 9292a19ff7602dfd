#!/usr/bin/env bash
# Installs the Debian packages Orbveil needs that are missing, then configures and builds.
# Usage: tools/dev/setup.sh BUILD_DIR [extra cmake arguments...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-build}"
shift || true

missing=()
while read -r pkg; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    status="$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)"
    [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done < "$root/tools/dev/packages.txt"

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo=""
    if [[ "$(id -u)" != 0 ]]; then sudo="sudo"; fi
    $sudo apt-get update -qq
    # Never at the cost of a package already installed: apt refuses rather than replace or remove one.
    if ! DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends --no-remove \
        "${missing[@]}"; then
        echo "setup: apt could not install ${missing[*]} without removing an installed package." >&2
        echo "setup: nothing was removed. Install them yourself (apt-get install ${missing[*]}) and choose what" >&2
        echo "setup: apt may replace, then run this again." >&2
        exit 1
    fi
fi

# Ninja when it is installed, for a build folder configured for the first time (a folder keeps its generator).
generator=()
if command -v ninja >/dev/null && [[ ! -f "$root/$build/CMakeCache.txt" ]]; then generator=(-G Ninja); fi
cmake -S "$root" -B "$root/$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$root/$build" -j"$(nproc)"
