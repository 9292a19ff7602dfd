#!/usr/bin/env bash
# Soak test: plays the packaged levels with the level bot under AddressSanitizer and LeakSanitizer (and
# UndefinedBehaviorSanitizer) for MINUTES, then reports the games played and every error. Run by hand, not in CI.
# Usage: tools/dev/soak.sh MINUTES [BUILD_DIR]   (default build folder: build-soak)
# Exit status: 0 when every run was clean, 1 when any run failed or a sanitizer reported, 2 on wrong usage.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
minutes="${1:-}"
build="${2:-build-soak}"
if ! [[ "$minutes" =~ ^[0-9]+$ ]] || ((minutes < 1)); then
    echo "usage: tools/dev/soak.sh MINUTES [BUILD_DIR]" >&2
    exit 2
fi

echo "soak: building the level bot with sanitizers in $build"
cmake -S "$root" -B "$root/$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBVEIL_SANITIZE=ON \
    -DORBVEIL_BUILD_TESTS=OFF -DORBVEIL_BUILD_BENCH=OFF >/dev/null || exit 1
cmake --build "$root/$build" -j4 --target orbveil-levelbot >/dev/null || exit 1
bot="$root/$build/tools/levels/orbveil-levelbot"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
logs="$(mktemp -d /tmp/orbveil-soak-XXXXXX)"
end=$(($(date +%s) + 60 * minutes))
started=$(date +%s)
runs=0 games=0 failures=0 level=1 seed=1
cd "$root"
while (($(date +%s) < end)); do
    to=$((level + 9 > 210 ? 210 : level + 9))
    out="$logs/run-$runs.txt"
    # Ten levels, three games each, a new seed every run: another draw of every colour and every shot.
    if "$bot" --level "$level" --to "$to" --seed "$seed" --games 3 --res res >"$out" 2>"$out.err"; then
        played=$(awk 'NR > 1 { n += $2 } END { print n + 0 }' "$out")
        games=$((games + played))
    else
        status=$?
        failures=$((failures + 1))
        echo "soak: levels $level-$to seed $seed failed (exit $status); output kept in $out.err" >&2
    fi
    if grep -qE "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$out.err"; then
        failures=$((failures + 1))
        echo "soak: a sanitizer reported on levels $level-$to seed $seed; see $out.err" >&2
    fi
    runs=$((runs + 1))
    level=$((to == 210 ? 1 : to + 1))
    seed=$((seed + 1))
done
elapsed=$(($(date +%s) - started))
echo "soak: $games games in $runs bot runs over $((elapsed / 60)) min $((elapsed % 60)) s, $failures error(s)"
if ((failures)); then
    echo "soak: logs kept in $logs"
    exit 1
fi
rm -rf "$logs"
exit 0
