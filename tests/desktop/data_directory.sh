#!/usr/bin/env bash
# The game on its data directory, run as a player runs it: a second game and an import are refused while one
# plays; Ctrl+C, a kill and a closed terminal end a headless run with its progress saved; a save that cannot be
# written is named on the last line, with exit status 1.
# Usage: data_directory.sh BUILD_DIR
set -uo pipefail
build="$1"
game="$build/platform/desktop/orbveil"
data="$build/tools/data/orbveil-data"
scratch="$(mktemp -d)"
running=""
trap '[[ -n "$running" ]] && kill -KILL "$running" 2>/dev/null; rm -rf "$scratch"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Level 40 is unlocked and played; the play screen saves it as it goes, which here is at the end of the run.
# The screenshot says the level is on screen; the last wait outlasts any test.
play_script() {
    printf 'wait 150\nhost skipLoading\nlevel 40\nwait 60\nscreenshot %s\n%s\n' "$1" "$2" >"$scratch/play.txt"
}

# start DIR: the game headless on DIR, in the background, until the level shows (30 s at most).
start() {
    rm -f "$scratch/ready.png"
    play_script "$scratch/ready.png" "wait 1000000000"
    "$game" --headless --data-dir "$1" --script "$scratch/play.txt" >"$scratch/out" 2>"$scratch/err" &
    running=$!
    for _ in $(seq 300); do
        [[ -e "$scratch/ready.png" ]] && return 0
        kill -0 "$running" 2>/dev/null || break
        sleep 0.1
    done
    fail "the game on $1 did not reach level 40: $(cat "$scratch/err")"
    return 1
}

best_level() { "$data" save "$1" 2>/dev/null | sed -n 's/.*"best_level": \([0-9]*\).*/\1/p'; }

# Each signal ends the run, saving first; 10 s is the guard, the time it took is printed.
for sig in INT TERM HUP; do
    dir="$scratch/signal-$sig"
    start "$dir" || continue
    before=$(date +%s%N)
    kill -"$sig" "$running"
    for _ in $(seq 100); do kill -0 "$running" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$running" 2>/dev/null; then
        fail "SIG$sig: still running after 10 s"
        kill -KILL "$running"
    fi
    wait "$running"
    status=$?
    running=""
    echo "SIG$sig: the game ended $(( ($(date +%s%N) - before) / 1000000 )) ms after the signal"
    [[ "$status" == 0 ]] || fail "SIG$sig: exit status $status, $(cat "$scratch/err")"
    grep -q "SIG$sig ended the run" "$scratch/err" || fail "SIG$sig: no word of it: $(cat "$scratch/err")"
    [[ "$(best_level "$dir")" == 39 ]] || fail "SIG$sig: level 40 was not saved: $("$data" save "$dir" 2>&1)"
done

# One game per data directory: a second game and an import refuse it while the first one plays, and neither
# touches it; once the first has gone both work, and the next start clears what writes cut short left.
dir="$scratch/shared"
"$data" export "$scratch/signal-TERM" >"$scratch/progress.json" || fail "export failed"
if start "$dir"; then
    touch "$dir/season3.b.tmp"  # as if the running game were writing it now
    err="$("$game" --headless --data-dir "$dir" --frames 5 2>&1 >/dev/null)"
    status=$?
    [[ "$status" == 1 && "$err" == *"another orbveil is running on the data directory $dir"* ]] ||
        fail "a second game: exit $status, \"$err\""
    [[ -e "$dir/season3.b.tmp" ]] || fail "the second game removed the first one's temporary file"
    err="$("$data" import "$dir" <"$scratch/progress.json" 2>&1 >/dev/null)"
    status=$?
    [[ "$status" == 1 && "$err" == *"the game is running on this directory; nothing was imported"* ]] ||
        fail "an import beside the game: exit $status, \"$err\""
    ls "$dir" | grep -q '^backup-' && fail "the refused import made a backup"
    kill -TERM "$running"
    wait "$running"
    running=""
    # The next game to start finds it stale: nothing is writing it any more.
    "$game" --headless --data-dir "$dir" --frames 5 >/dev/null 2>&1 || fail "a game after the first one did not run"
    [[ -e "$dir/season3.b.tmp" ]] && fail "a stale temporary file outlived the next start"
    "$data" import "$dir" <"$scratch/progress.json" 2>/dev/null || fail "the import after the game failed"
fi

# A save that cannot be written (a folder stands where its temporary file goes; root writes anywhere else).
dir="$scratch/full"
mkdir -p "$dir/season14.b.tmp/held"
play_script "$scratch/shot.png" "wait 5"
err="$("$game" --headless --data-dir "$dir" --script "$scratch/play.txt" 2>&1 >/dev/null)"
status=$?
last="$(tail -n 1 <<<"$err")"
[[ "$status" == 1 ]] || fail "an unsaved win: exit status $status"
[[ "$last" == "orbveil: progress NOT saved in $dir/: "*"unlocked levels"*"(season14.b)"* ]] ||
    fail "an unsaved win: the last line is \"$last\""

if ((failures)); then exit 1; fi
echo "the data directory is kept by one game at a time, ended cleanly by signals, and an unsaved save is named"
