#!/usr/bin/env bash
# Crash safety of saves: runs the game headless on a QA script that saves progress again and again, kills it
# with SIGKILL at a random moment, and checks every saved file still reads whole. Run by hand, not in CI.
# Usage: tools/dev/kill-saves.sh KILLS [BUILD_DIR]   (default build folder: build)
# Exit status: 0 when every file read whole after every kill, 1 otherwise, 2 on wrong usage.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
kills="${1:-}"
build="${2:-build}"
if ! [[ "$kills" =~ ^[0-9]+$ ]] || ((kills < 1)); then
    echo "usage: tools/dev/kill-saves.sh KILLS [BUILD_DIR]" >&2
    exit 2
fi
game="$root/$build/platform/desktop/orbveil"
data="$root/$build/tools/data/orbveil-data"
work="$(mktemp -d /tmp/orbveil-kill-XXXXXX)"
trap 'rm -rf "$work"' EXIT
# Each "level N" leaves a play screen, whose end saves the general file and a page file.
{
    echo "wait 150"
    echo "host skipLoading"
    for round in $(seq 1 40); do
        for n in 1 17 33 49 65 81 97 113 129 145 161 177 193 209; do echo "level $n"; echo "wait 40"; done
    done
} >"$work/saves.txt"
bad=0
for k in $(seq 1 "$kills"); do
    (cd "$root/res" && exec "$game" --headless --data-dir "$work/data" --script "$work/saves.txt") >/dev/null 2>&1 &
    pid=$!
    # Past the loading screen (about a second headless), then anywhere among the saves.
    sleep "$((RANDOM % 3 + 1)).$((RANDOM % 10))$((RANDOM % 10))"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    # A torn file shows as unreadable or empty in orbveil-data's view of the saves.
    "$data" save "$work/data" >"$work/state.json" 2>&1
    if grep -qE '"(unreadable|empty)' "$work/state.json"; then
        bad=$((bad + 1))
        echo "kill-saves: after kill $k a saved file does not read whole:" >&2
        grep -E '"(unreadable|empty)' "$work/state.json" >&2
    fi
done
saved=$(find "$work/data" -name 'season*.b' | wc -l)
echo "kill-saves: $kills kills during saves, $bad with a file that did not read whole ($saved saved files at the end)"
((bad == 0 && saved > 0))
