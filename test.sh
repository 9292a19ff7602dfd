#!/usr/bin/env bash
# Sets up (packages, build with warnings as errors) and runs the whole test suite.
# Without a display, the window tests run under a virtual X server (xvfb-run) when one is installed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${ORBVEIL_TEST_BUILD:-build}"
"$root/tools/dev/setup.sh" "$build" -DORBVEIL_WERROR=ON "$@"
cd "$root/$build"
runner=()
if [[ -z "${DISPLAY:-}" && "${ORBVEIL_TEST_DISPLAY:-1}" != 0 ]] && command -v xvfb-run >/dev/null; then
    runner=(xvfb-run -a)
fi
"${runner[@]}" ctest --output-on-failure -j"$(nproc)"
