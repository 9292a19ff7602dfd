#!/usr/bin/env bash
# The tools' command lines: a bad one is refused with exit code 2 and a message that names the real mistake.
# Usage: command_lines.sh BUILD_DIR
set -uo pipefail
build="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0

# expect CODE MESSAGE-PART COMMAND...
expect() {
    local code="$1" part="$2"
    shift 2
    local err status
    err="$("$@" 2>&1 >/dev/null)"
    status=$?
    if [[ "$status" != "$code" || "$err" != *"$part"* ]]; then
        echo "FAIL: $* -> exit $status, \"$err\" (wanted exit $code and \"$part\")"
        failures=$((failures + 1))
    fi
}

levelgen="$build/tools/levels/orbveil-levelgen"
levelbot="$build/tools/levels/orbveil-levelbot"
data="$build/tools/data/orbveil-data"

expect 2 "--root $scratch/missing is not a directory" "$levelgen" --root "$scratch/missing"
[[ -e "$scratch/missing" ]] && { echo "FAIL: orbveil-levelgen created $scratch/missing"; failures=$((failures + 1)); }
expect 2 "holds no levelsout/" "$levelbot" --level 1 --res "$scratch/missing"
expect 2 "unknown option --bogus" "$levelbot" --bogus
expect 2 "unknown option --bogus" "$levelbot" --level 1 --bogus 3
expect 2 "needs a value" "$levelbot" --level
expect 2 "level number must be a whole number" "$data" level -1
expect 2 "unknown option --bogus" "$data" --bogus level 1

# Replays and carried progress (exit 1: a file or directory that cannot be used; 2: a wrong command line).
orbveil="$build/platform/desktop/orbveil"
replay="$(cd "$(dirname "${BASH_SOURCE[0]}")/../fuzz/corpus/replay_reader" && pwd)/left_level5"
expect 2 "replay needs one replay file" "$data" replay
expect 1 "the file was changed after it was recorded" "$data" replay "$(dirname "$replay")/edited"
expect 2 "export needs the directory" "$data" export
expect 2 "save takes one argument, the directory of the saved files, not 2" "$data" save a b
expect 2 "import takes one argument" "$data" import a b
expect 1 "$scratch/missing: no such directory" "$data" export "$scratch/missing"
echo x > "$scratch/plain"
expect 1 "$scratch/plain: not a directory" "$data" save "$scratch/plain"
expect 1 "$scratch: a directory, not a file" "$data" decode "$scratch"
expect 1 "$scratch/missing.b: no such file" "$data" level "$scratch/missing.b"
expect 1 "standard input: not JSON" bash -c "'$data' import '$scratch' < /dev/null"
# A missing directory is the fault, whatever standard input holds.
err="$("$data" import "$scratch/missing" 2>&1 < /dev/null)"
[[ "$err" == "orbveil-data: $scratch/missing: no such directory" ]] ||
    { echo "FAIL: import into a missing directory said \"$err\""; failures=$((failures + 1)); }
expect 1 "standard input: coins: out of range" \
    bash -c "echo '{\"format\": \"orbveil-progress\", \"version\": 1, \"coins\": 1e30}' | '$data' import '$scratch'"
expect 1 "standard input: currentLevel: level 50 is past the unlocked levels (bestLevel is 3)" bash -c "'$data' export '$scratch' |
    sed -e 's/\"currentLevel\": 1/\"currentLevel\": 50/' -e 's/\"bestLevel\": 1/\"bestLevel\": 3/' | '$data' import '$scratch'"
[[ -z "$(ls "$scratch" | grep -v '^plain$')" ]] || { echo "FAIL: a refused import left $(ls "$scratch")"; failures=$((failures + 1)); }
if [[ -x "$orbveil" ]]; then
    expect 1 "cannot read the file" "$orbveil" --headless --replay "$scratch/missing.txt"
    expect 2 "--data-dir cannot go with it" "$orbveil" --headless --replay "$replay" --data-dir "$scratch"
fi

# The reduced-motion switch of the settings file goes with the progress; the window's place stays on this machine.
settings_from="$scratch/config-from" settings_to="$scratch/config-to"
mkdir -p "$settings_from/orbveil" "$scratch/progress-from" "$scratch/progress-to"
printf '{"reduceMotion": true, "window": {"x": 10, "y": 20, "width": 400, "height": 700}}\n' > "$settings_from/orbveil/settings.json"
exported="$(XDG_CONFIG_HOME="$settings_from" "$data" export "$scratch/progress-from" 2>/dev/null)"
[[ "$exported" == *'"reduceMotion": true'* ]] || { echo "FAIL: export does not carry reduceMotion: $exported"; failures=$((failures + 1)); }
[[ "$exported" != *'"window"'* ]] || { echo "FAIL: export carries the window"; failures=$((failures + 1)); }
if ! XDG_CONFIG_HOME="$settings_to" "$data" import "$scratch/progress-to" <<< "$exported" 2>/dev/null; then
    echo "FAIL: the import of an export with reduceMotion was refused"; failures=$((failures + 1))
fi
grep -Eq '"reduceMotion": *true' "$settings_to/orbveil/settings.json" 2>/dev/null ||
    { echo "FAIL: import did not write reduceMotion into the settings file"; failures=$((failures + 1)); }

# Level codes: a packaged level through its code prints the same grid as the level itself; a bad code is refused.
res="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../res" && pwd)"
expect 2 "level-code needs one level number or one level file" "$data" level-code
expect 2 "level number must be a whole number from 1: 0" "$data" level-code 0
expect 1 "$scratch/missing.b: no such file" "$data" level-code "$scratch/missing.b"
expect 2 "level-from-code needs one level code" "$data" level-from-code
expect 2 "level-from-code takes one argument, one level code, not 2" "$data" level-from-code a b
expect 1 "not a level code: level codes start with ov-" "$data" level-from-code hello
for n in 1 12 210; do
    code="$("$data" level-code "$n" --res "$res")"
    want="$("$data" level "$n" --res "$res" | tail -n +2)"
    got="$("$data" level-from-code "$code" | tail -n +2)"
    [[ -n "$want" && "$got" == "$want" ]] || { echo "FAIL: level $n through its code printed \"$got\""; failures=$((failures + 1)); }
    got="$(printf '%s\n' "$code" | "$data" level-from-code - | tail -n +2)"
    [[ "$got" == "$want" ]] || { echo "FAIL: level $n through its code on standard input"; failures=$((failures + 1)); }
    expect 1 "the level code is cut short" "$data" level-from-code "${code:0:${#code}-1}"
    expect 1 "the level code is damaged" "$data" level-from-code "${code}A"
done

# The daily puzzle: a date prints the same field on every run and another on the next day; a bad date is refused.
expect 2 "daily needs one date as YYYY-MM-DD" "$data" daily
expect 2 "daily takes one argument, one date as YYYY-MM-DD, not 2" "$data" daily 2027-01-01 2027-01-02
for bad in 2027-02-29 2027-1-01 tomorrow; do
    expect 1 "not a date as YYYY-MM-DD: $bad" "$data" daily "$bad"
done
first="$("$data" daily 2027-03-14)"
again="$("$data" daily 2027-03-14)"
next="$("$data" daily 2027-03-15)"
[[ "$first" == "daily 2027-03-14 "* && "$first" == "$again" ]] || { echo "FAIL: daily 2027-03-14 printed \"$first\" then \"$again\""; failures=$((failures + 1)); }
[[ "$(tail -n +2 <<< "$next")" != "$(tail -n +2 <<< "$first")" ]] || { echo "FAIL: daily 2027-03-15 printed 2027-03-14's field"; failures=$((failures + 1)); }
grep -q " CO " <<< "$first" && { echo "FAIL: daily 2027-03-14 holds a colourful bubble"; failures=$((failures + 1)); }

if ((failures)); then exit 1; fi
echo "all command lines answered as expected"
