#!/usr/bin/env bash
# Progress saved by a newer version of the game (a saves.version above what this one reads): the program says so
# in one line and exits 1 before it reads or writes anything there, in its default data directory and in one
# given by --data-dir, headless or not; this version's own saves.version, or none, plays on and saves.
# Usage: newer_saves.sh BUILD_DIR
set -uo pipefail
orbveil="$(realpath "$1")/platform/desktop/orbveil"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
snapshot() { (cd "$1" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }

# Each row: the version file's content ("-": none), whether the run is refused, and how the directory is given.
while read -r version refused where; do
    rm -rf "${scratch:?}/"*
    mkdir -p "$scratch/home/.local/share/orbveil" "$scratch/given"
    dir="$scratch/given"
    args=(--headless --frames 120 --data-dir "$dir")
    if [[ $where == default ]]; then
        dir="$scratch/home/.local/share/orbveil"
        args=(--headless --frames 120)
    fi
    printf 'a page of a newer game' >"$dir/season0.b"
    [[ $version == - ]] || printf '%s\n' "$version" >"$dir/saves.version"
    before="$(snapshot "$dir")"
    err="$(env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$scratch/home" timeout 60 "$orbveil" "${args[@]}" 2>&1 >/dev/null)"
    status=$?
    case="version $version, $where directory"
    if [[ $refused == yes ]]; then
        [[ $status == 1 ]] || fail "$case: exit status $status, not 1"
        [[ $(printf '%s\n' "$err" | wc -l) == 1 && $err == *"saved by a newer version of Orbveil"* ]] ||
            fail "$case said \"$err\", not one line about a newer version"
        [[ $err == *"$dir"* ]] || fail "$case: the message does not name $dir"
        [[ "$(snapshot "$dir")" == "$before" ]] || fail "$case: the directory changed"
        [[ ! -e $dir/season0.b.bad ]] || fail "$case: the newer page was moved aside"
    else
        [[ $status == 0 ]] || fail "$case: exit status $status ($err)"
        [[ -e $dir/season0.b.bad ]] || fail "$case: the unreadable page was not read as this version's"
    fi
done <<ROWS
2 yes given
2 yes default
999999999999 yes given
1 no given
- no given
- no default
ROWS

((failures == 0)) || exit 1
echo "newer saves: all cases pass"
