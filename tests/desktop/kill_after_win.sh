#!/usr/bin/env bash
# A win is never lost: the game is killed (SIGKILL, as a phone ends an app in the background or a power cut
# does) while the result screen shows, and the next start finds the level's stars, its score, the coins and
# the next level unlocked.
# Usage: kill_after_win.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build="$1"
source="$2"
orbveil="$build/platform/desktop/orbveil"
data_tool="$build/tools/data/orbveil-data"
scratch="$(mktemp -d)"
trap 'kill -9 "$game" 2>/dev/null; rm -rf "$scratch"' EXIT
mkdir -p "$scratch/data/levelsout"
cp "$source/tests/mix/level100.b" "$scratch/data/levelsout/100.b"
cp "$source/tests/data/tips-all-seen.b" "$scratch/data/tips.b"  # every tip seen: the taps land on the level

# The sound-mix test's level, won in four shots; then the result screen stays up until the kill.
cat > "$scratch/win.txt" <<'SCRIPT'
level 100
wait 150
decline
wait 60
tap 335 980
wait 100
tap 122 1030
wait 100
tap 610 1030
wait 100
tap 335 1075
wait 400
dump result.json
wait 1000000
SCRIPT

cd "$scratch" || exit 1
"$orbveil" --headless --data-dir "$scratch/data" --script "$scratch/win.txt" > run.log 2>&1 &
game=$!
for _ in $(seq 600); do
    [[ -s "$scratch/result.json" ]] && break
    kill -0 "$game" 2>/dev/null || { echo "FAIL: the game ended before the result screen"; cat run.log; exit 1; }
    sleep 0.1
done
[[ -s "$scratch/result.json" ]] || { echo "FAIL: no result screen within 60 s"; exit 1; }
grep -q '"GameOver"' "$scratch/result.json" || { echo "FAIL: the dump shows no result screen"; cat "$scratch/result.json"; exit 1; }
sleep 0.2
kill -9 "$game"
wait "$game" 2>/dev/null

after="$("$data_tool" save "$scratch/data")" || { echo "FAIL: the saved progress cannot be read"; exit 1; }
failures=0
check() {  # check WHAT PYTHON-EXPRESSION (over `s`, the progress as orbveil-data prints it)
    if ! python3 -c "import json,sys; s=json.loads(sys.argv[1]); sys.exit(0 if ($2) else 1)" "$after"; then
        echo "FAIL: after the kill, $1"
        failures=$((failures + 1))
    fi
}
echo "$after" > "$scratch/after.json"
level100="[l for l in s['levels_played'] if l['level'] == 100]"
check "level 100 has no stars" "any(l['st'] > 0 for l in $level100)"
check "level 100 has no score" "any(l['sc'] > 0 for l in $level100)"
check "level 101 is not unlocked (best level is 0-based)" "s['general']['best_level'] >= 100"
check "the win's coins are not there (a new player has none)" "s['general']['coins_decoded'] > 0"
if ((failures)); then
    echo "progress after: $after"
    exit 1
fi
echo "the win, its stars, score and coins and the next level are all kept after kill -9 on the result screen"
