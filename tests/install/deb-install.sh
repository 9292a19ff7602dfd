#!/usr/bin/env bash
# The Debian package on this machine, as a player gets it (run by .ci/run as root; it installs and purges):
# installs the .deb with apt, starts /usr/games/orbveil headless for 60 frames, asks orbveil-data for its usage,
# finds both manual pages, compares the installed game's title screen with the build tree's, runs the
# package's autopkgtest (debian/tests) against it, then purges it and whatever apt brought in for it, and
# checks that none of its files and no package of its install is left.
#   tests/install/deb-install.sh DEB [BUILD_TREE_PROGRAM]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
deb="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
tree_program="${2:+$(realpath "$2")}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export DEBIAN_FRONTEND=noninteractive
apt_get() { apt-get -o DPkg::Lock::Timeout=600 -y -qq "$@"; }

if dpkg-query -W -f='${Status}' orbveil 2>/dev/null | grep -q "installed"; then apt_get purge orbveil >/dev/null; fi
dpkg-query -W -f='${Package}\n' | sort >"$work/packages-before"
apt_get install "$deb" >/dev/null
dpkg-query -W -f='${Package}\n' | sort >"$work/packages-installed"
comm -13 "$work/packages-before" "$work/packages-installed" >"$work/brought-in"
dpkg -L orbveil >"$work/files"
while read -r f; do [[ -d "$f" && ! -L "$f" ]] || echo "$f"; done <"$work/files" >"$work/plain-files"

# Played as a user with a home of its own: nothing is written outside it.
export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config"
mkdir -p "$HOME"
export PATH="$PATH:/usr/games"
(cd "$work" && orbveil --headless --frames 60)
orbveil-data --help >"$work/data-help.txt"
grep -q "^Usage: orbveil-data" "$work/data-help.txt" || { echo "install: orbveil-data --help printed no usage"; exit 1; }
man -w orbveil orbveil-data
[[ "$(command -v orbveil)" == /usr/games/orbveil ]] || { echo "install: orbveil is not /usr/games/orbveil"; exit 1; }
if [[ -n "$tree_program" ]]; then
    printf 'wait 270\nscreenshot title.png\n' >"$work/title.txt"
    mkdir "$work/installed" "$work/tree"
    (cd "$work/installed" && orbveil --headless --data-dir "$work/installed-data" --script ../title.txt)
    (cd "$work/tree" && "$tree_program" --headless --data-dir "$work/tree-data" --script ../title.txt)
    cmp "$work/installed/title.png" "$work/tree/title.png" ||
        { echo "install: the installed game's title screen differs from the build tree's"; exit 1; }
fi

# The package's own test, as Debian's CI runs it, against the .deb on this machine.
version="$(dpkg-deb -f "$deb" Version)"
mkdir -p "$work/source/orbveil-$version"
cp -r "$root/debian" "$work/source/orbveil-$version/"
if ! autopkgtest "$deb" "$work/source/orbveil-$version" -- null >"$work/autopkgtest.log" 2>&1; then
    cat "$work/autopkgtest.log"
    echo "install: the autopkgtest failed"
    exit 1
fi
grep -E '^[a-z-]+ +(PASS|FAIL|SKIP)' "$work/autopkgtest.log" | sort -u

apt_get purge orbveil $(cat "$work/brought-in" | grep -vx orbveil || true) >/dev/null
dpkg-query -W -f='${Package}\n' | sort >"$work/packages-after"
if ! cmp -s "$work/packages-before" "$work/packages-after"; then
    echo "install: the purge left the machine's packages changed:"
    diff "$work/packages-before" "$work/packages-after" || true
    exit 1
fi
left=0
while read -r f; do
    if [[ -e "$f" || -L "$f" ]]; then echo "install: left behind: $f"; left=1; fi
done <"$work/plain-files"
for d in /usr/share/orbveil /usr/share/doc/orbveil; do
    if [[ -e "$d" ]]; then echo "install: left behind: $d"; left=1; fi
done
((left == 0)) || exit 1
echo "install: installed, ran, found its manual pages and passed its autopkgtest; purged with nothing left" \
     "($(wc -l <"$work/plain-files") files; brought in: $(tr '\n' ' ' <"$work/brought-in"))"
