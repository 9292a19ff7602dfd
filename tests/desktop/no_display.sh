#!/usr/bin/env bash
# With no display (DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER unset) and no --headless, the game says so in
# one line and exits 1 at once, having written nothing: no settings file, no data directory, no lock, no
# replay scratch. --headless still runs there, and --help and --version need no display.
# Usage: no_display.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build="$1"
source="$(realpath "$2")"
orbveil="$(realpath "$build")/platform/desktop/orbveil"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/tmp"
echo "wait 5" >"$scratch/script.txt"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
run() {  # run ARGS...: the game with no display and a home of its own; its status in $status, stderr in $err
    err="$(cd "$scratch/home" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_CONFIG_HOME \
        -u XDG_DATA_HOME HOME="$scratch/home" TMPDIR="$scratch/tmp" timeout 10 "$orbveil" "$@" 2>&1 >/dev/null)"
    status=$?
}
replay="$(ls "$source"/tests/replays/corpus/* | head -1)"
expected="orbveil: no display; use --headless for runs without a window"
# Each way of starting a window run: plain, with a data directory, with a script and with a replay.
while IFS= read -r args; do
    eval "set -- $args"
    run "$@"
    [[ $status == 1 ]] || fail "orbveil $args: exit status $status, not 1"
    [[ $err == "$expected" ]] || fail "orbveil $args said \"$err\", not the one line \"$expected\""
    left="$(find "$scratch/home" "$scratch/tmp" -mindepth 1)"
    [[ -z $left ]] || fail "orbveil $args left files behind: $left"
    rm -rf "${scratch:?}/home/"* "${scratch:?}/tmp/"*
done <<ARGS

--data-dir "$scratch/home/data"
--script "$scratch/script.txt"
--replay "$replay"
ARGS

run --headless --frames 3 --data-dir "$scratch/home/data"
[[ $status == 0 ]] || fail "--headless without a display: exit status $status ($err)"
for flag in --help --version; do
    run "$flag"
    [[ $status == 0 ]] || fail "$flag without a display: exit status $status ($err)"
done
((failures == 0)) || exit 1
echo "with no display the game says so in one line, exits 1 and writes nothing; headless runs still work"
