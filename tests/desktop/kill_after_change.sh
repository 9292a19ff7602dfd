#!/usr/bin/env bash
# Every kind of change to progress is saved when it happens: the game is killed (SIGKILL) the moment each change
# has been made, and the next start finds it. One row per change: the progress the player starts from, what
# they do (script lines; the change is the last of them) and what the saved progress must then hold.
# Usage: kill_after_change.sh BUILD_DIR
set -uo pipefail
build="$1"
orbveil="$build/platform/desktop/orbveil"
data_tool="$build/tools/data/orbveil-data"
tips="$(dirname "$0")/../data/tips-all-seen.b"
scratch="$(mktemp -d)"
game=""
trap '[[ -n "$game" ]] && kill -9 "$game" 2>/dev/null; rm -rf "$scratch"' EXIT
# This machine's settings file stays out of it: the game and the tool keep theirs here.
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config"
mkdir -p "$XDG_CONFIG_HOME"

# A player with coins and three of every prop, levels 1 to 10 open.
mkdir -p "$scratch/new"
"$data_tool" export "$scratch/new" > "$scratch/new.json" || { echo "FAIL: cannot export a new player"; exit 1; }
seed() {  # seed FILE PYTHON-STATEMENT (over `p`, the progress)
    python3 -c "import json,sys; p=json.load(open(sys.argv[1])); p.update(coins=1000, props=[3]*12, bestLevel=10,
currentLevel=5); $2; json.dump(p, open(sys.argv[2], 'w'))" "$scratch/new.json" "$1"
}
seed "$scratch/rich.json" "pass"
seed "$scratch/no-bomb.json" "p['props'][0] = 0"
seed "$scratch/no-tips.json" "p['tipsSeen'] = []"

# Level 5 opens with the pre-level offer (close at 653 924, its first prop at 551 730); the play screen's prop
# baskets lie along the bottom (the first at 80 50, the second at 190 50); Escape opens the pause menu (sound at
# 180 788); the title's daily gift is at 640 1130 and its claim at 360 465.
offer='level 5|wait 150'
play="$offer|tap 653 924|wait 60"
cases=(
    "a gift claimed|rich|host skipLoading|wait 200|tap 640 1130|wait 60|tap 360 465|wait 60|p['coins'] > 1000 and p['lastGiftTime'] > 0"
    "a prop bought|no-bomb|$play|tap 80 50|wait 60|tap 551 560|wait 10|p['props'][0] == 1 and p['coins'] < 1000"
    "a prop used|rich|$play|tap 190 50|wait 10|p['props'][1] == 2"
    "the sound switched off|rich|$play|key back|wait 60|tap 180 788|wait 10|p['sound'] is False"
    "coins spent on the offer|rich|$offer|tap 551 730|wait 10|p['coins'] < 1000"
    "a first tip seen|no-tips|level 5|wait 60|'colour' in p.get('tipsSeen', [])"
)

failures=0
n=0
for row in "${cases[@]}"; do
    n=$((n + 1))
    IFS='|' read -r -a cells <<< "$row"
    what="${cells[0]}"
    start="${cells[1]}"
    check="${cells[${#cells[@]}-1]}"
    data="$scratch/data-$n"
    mkdir -p "$data"
    "$data_tool" import "$data" < "$scratch/$start.json" 2>/dev/null || { echo "FAIL: $what: cannot seed $data"; exit 1; }
    # A player who has seen every tip, unless the row starts from tips of its own: the scripts' taps land on the
    # level, not on a tip.
    grep -q '"tipsSeen"' "$scratch/$start.json" || cp "$tips" "$data/tips.b"
    # The dump tells that the change has been made; the kill follows it at once.
    { printf '%s\n' "${cells[@]:2:${#cells[@]}-3}"; printf 'dump %s\nwait 1000000\n' "$data.done"; } > "$data.txt"
    "$orbveil" --headless --data-dir "$data" --script "$data.txt" > "$data.log" 2>&1 &
    game=$!
    for _ in $(seq 600); do
        [[ -s "$data.done" ]] && break
        kill -0 "$game" 2>/dev/null || break
        sleep 0.05
    done
    if [[ ! -s "$data.done" ]]; then
        echo "FAIL: $what: the game ended or hung before the change was made"
        cat "$data.log"
        failures=$((failures + 1))
        kill -9 "$game" 2>/dev/null
        continue
    fi
    kill -9 "$game"
    wait "$game" 2>/dev/null
    game=""
    after="$("$data_tool" export "$data")" || { echo "FAIL: $what: the saved progress cannot be read"; failures=$((failures + 1)); continue; }
    if python3 -c "import json,sys; p=json.loads(sys.argv[1]); sys.exit(0 if ($check) else 1)" "$after"; then
        echo "kept after kill -9: $what"
    else
        echo "FAIL: after kill -9 right after $what, the saved progress does not hold $check"
        echo "$after"
        failures=$((failures + 1))
    fi
done
((failures == 0)) || exit 1
echo "every change was kept after kill -9 right after it"
