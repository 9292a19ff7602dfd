#!/usr/bin/env bash
# The static check: clang-tidy with the checks of .clang-tidy over every source a build compiles (the engine,
# the game, the programs, the tools and the tests). Prints each finding and exits 1 when there is any.
# Usage: tools/dev/check-tidy.sh [BUILD_DIR]   (a configured build folder with compile_commands.json; default build)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-build}"
[[ "$build" = /* ]] || build="$root/$build"
runner="$(command -v run-clang-tidy-14 || command -v run-clang-tidy || true)"
if [[ -z "$runner" ]]; then
    echo "check-tidy: run-clang-tidy is not installed (Debian package clang-tidy)" >&2
    exit 1
fi
if [[ ! -f "$build/compile_commands.json" ]]; then
    echo "check-tidy: $build/compile_commands.json not found; configure a build first (./test.sh does)" >&2
    exit 1
fi
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
# Only the repository's own sources; headers of ours are checked through them.
# The build's own warnings are judged by the build (with -Werror), not again here; and clang's -Wconversion
# leaves signedness out, as the clang builds do (CMakeLists.txt).
"$runner" -quiet -p "$build" -j "$(nproc)" -extra-arg=-Wno-error -extra-arg=-Wno-sign-conversion -header-filter="^$root/(engine|Classes|platform|tools|tests|bench)/" \
    "^$root/(engine|Classes|platform|tools|tests|bench)/" >"$log" 2>&1 || true
if grep -E '(warning|error):' "$log" | grep -v '^[0-9]* warnings* generated' | sort -u | grep . ; then
    echo "check-tidy: findings above"
    exit 1
fi
echo "check-tidy: clean"
