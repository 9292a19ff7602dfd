#!/usr/bin/env bash
# The format check: every C and C++ source the repository tracks matches .clang-format. Prints the files that
# do not and exits 1 when there is any; with --fix, formats them in place instead.
# Usage: tools/dev/check-format.sh [--fix]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"
formatter="$(command -v clang-format-14 || command -v clang-format || true)"
if [[ -z "$formatter" ]]; then
    echo "check-format: clang-format is not installed (Debian package clang-format)" >&2
    exit 1
fi
mapfile -t sources < <(git ls-files '*.c' '*.cc' '*.cpp' '*.h' '*.hpp')
if [[ "${1:-}" == --fix ]]; then
    printf '%s\0' "${sources[@]}" | xargs -0 -n 50 -P "$(nproc)" "$formatter" -i --style=file
    exit 0
fi
bad=()
for file in "${sources[@]}"; do
    if ! "$formatter" --style=file --dry-run --Werror "$file" >/dev/null 2>&1; then bad+=("$file"); fi
done
if ((${#bad[@]})); then
    printf 'not formatted: %s\n' "${bad[@]}"
    echo "check-format: ${#bad[@]} of ${#sources[@]} sources differ from .clang-format (tools/dev/check-format.sh --fix)"
    exit 1
fi
echo "check-format: ${#sources[@]} sources match .clang-format"
