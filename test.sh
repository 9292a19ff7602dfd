#!/usr/bin/env bash
# Sets up (packages, build with warnings as errors) and runs the whole test suite.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${ORBVEIL_TEST_BUILD:-build}"
"$root/tools/dev/setup.sh" "$build" -DORBVEIL_WERROR=ON "$@"
cd "$root/$build"
ctest --output-on-failure -j"$(nproc)"
