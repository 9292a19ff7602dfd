#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up cost of `orbveil` next to a bare SDL window: median launch-to-first-present time and median peak RSS
# over N runs each, under one virtual X server (Xvfb).
#
#   bench/startup.sh [BUILD_DIR] [N]      (defaults: build, 15)
#
# Needs xvfb-run (Debian xvfb) and GNU time (/usr/bin/time, Debian time).
set -euo pipefail

build=${1:-build}
runs=${2:-15}
orbveil=$build/platform/desktop/orbveil
bare=$build/bench/BareWindow
for bin in "$orbveil" "$bare"; do
  [[ -x $bin ]] || { echo "startup.sh: $bin not built (cmake --build $build)" >&2; exit 1; }
done
command -v xvfb-run >/dev/null || { echo "startup.sh: xvfb-run missing (apt-get install xvfb)" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "startup.sh: /usr/bin/time missing (apt-get install time)" >&2; exit 1; }

if [[ ${STARTUP_INNER:-} != 1 ]]; then
  # One X server for every run, so its own start is not counted.
  STARTUP_INNER=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$build" "$runs"
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# One run: prints "<ms> <peak KiB>".
measure() {
  local log=$tmp/run.log
  local start=${EPOCHREALTIME/./}000
  ORBVEIL_LAUNCH_NS=$start ORBVEIL_REPORT_STARTUP=1 /usr/bin/time -v "$@" >/dev/null 2>"$log" || {
    echo "startup.sh: $* failed:" >&2; cat "$log" >&2; exit 1; }
  local ms kib
  ms=$(sed -n 's/.*first frame presented \([0-9.]*\) ms after launch.*/\1/p' "$log" | head -1)
  kib=$(sed -n 's/.*Maximum resident set size (kbytes): \([0-9]*\).*/\1/p' "$log")
  echo "$ms $kib"
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

data=$tmp/data
mkdir -p "$data"
for ((i = 0; i < runs; ++i)); do
  # Alternate the two so drifts of the machine hit both alike.
  measure "$bare" >>"$tmp/bare"
  measure "$orbveil" --demo --frames 1 --data-dir "$data" >>"$tmp/orbveil"
done

bare_ms=$(cut -d' ' -f1 "$tmp/bare" | median); bare_kib=$(cut -d' ' -f2 "$tmp/bare" | median)
ov_ms=$(cut -d' ' -f1 "$tmp/orbveil" | median); ov_kib=$(cut -d' ' -f2 "$tmp/orbveil" | median)
printf '%-12s %10s %14s\n' program "first (ms)" "peak RSS (MiB)"
printf '%-12s %10.1f %14.1f\n' BareWindow "$bare_ms" "$(echo "$bare_kib / 1024" | bc -l)"
printf '%-12s %10.1f %14.1f\n' orbveil "$ov_ms" "$(echo "$ov_kib / 1024" | bc -l)"
printf '%-12s %10.1f %14.1f   (%d runs each, medians)\n' difference "$(echo "$ov_ms - $bare_ms" | bc -l)" \
  "$(echo "($ov_kib - $bare_kib) / 1024" | bc -l)" "$runs"
