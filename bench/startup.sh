#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up, memory and idle cost of `orbveil` in a real window, next to a bare SDL window, under one virtual X
# server (Xvfb). Medians over N runs of each, the programs alternated so drifts of a shared machine hit all alike.
#
#   first frame   launch to the first frame presented in the window the game draws in (the engine's own
#                 report, taken after its first present; the bare window reports the same way)
#   peak RSS      of a whole run: `orbveil` sitting on the title screen for 5 s; `orbveil` started straight
#                 into level 1, its tip and offer closed, on the play screen (the loading screen, the title,
#                 the fade, the pop-ups and the play screen all count)
#   baselines     BareWindow (one cleared frame) and BareWindow --draw (one picture blended, added and a
#                 translucent fill: the renderer's drawing code loaded as in any game)
#   CPU           share of one core while the play screen of level 1 sits still for 10 s, and while the
#                 player aims (a held touch moving every frame) for 10 s: CPU time and wall time of a run with
#                 those 10 s minus the same run without them
#
#   bench/startup.sh [BUILD_DIR] [N] [CPU_RUNS]      (defaults: build, 15, 3)
#
# Needs xvfb-run (Debian xvfb) and GNU time (/usr/bin/time, Debian time).
set -euo pipefail

build=${1:-build}
runs=${2:-15}
cpuRuns=${3:-3}
orbveil=$build/platform/desktop/orbveil
bare=$build/bench/BareWindow
for bin in "$orbveil" "$bare"; do
  [[ -x $bin ]] || { echo "startup.sh: $bin not built (cmake --build $build)" >&2; exit 1; }
done
command -v xvfb-run >/dev/null || { echo "startup.sh: xvfb-run missing (apt-get install xvfb)" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "startup.sh: /usr/bin/time missing (apt-get install time)" >&2; exit 1; }

if [[ ${STARTUP_INNER:-} != 1 ]]; then
  # One X server for every run, so its own start is not counted.
  STARTUP_INNER=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$build" "$runs" "$cpuRuns"
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# QA scripts (docs/desktop.md), 60 frames a second in the window: level 1's tip and pre-level offer are
# closed as in the gallery script (tests/gallery/gallery.txt), then the play screen is left to settle.
settle='level 1\nwait 90\ntap 649 839\nwait 80\ntap 653 924\nwait 120\n'
printf 'wait 300\n' >"$tmp/title.txt"
printf "${settle}wait 10\n" >"$tmp/play.txt"
printf "$settle" >"$tmp/settle.txt"
printf "${settle}wait 600\n" >"$tmp/still.txt"
{
  printf "${settle}down 360 400\n"
  for ((i = 0; i < 600; ++i)); do printf 'move %d %d\nwait 1\n' $((120 + (i * 7) % 480)) $((400 + (i * 3) % 500)); done
} >"$tmp/aim.txt"
printf "${settle}down 360 400\n" >"$tmp/aim0.txt"

# One run: prints "<first-frame ms> <peak KiB> <cpu s> <wall s>".
measure() {
  # SDL_RENDER_DRIVER, when set, picks the renderer of every run alike (e.g. software).
  local log=$tmp/run.log data=$tmp/data
  rm -rf "$data"
  local start=${EPOCHREALTIME/./}000
  ORBVEIL_LAUNCH_NS=$start ORBVEIL_REPORT_STARTUP=1 /usr/bin/time -f 'TIME %e %U %S %M' "$@" >/dev/null 2>"$log" || {
    echo "startup.sh: $* failed:" >&2; cat "$log" >&2; exit 1; }
  local ms
  ms=$(sed -n 's/.*first frame presented \([0-9.]*\) ms after launch.*/\1/p' "$log" | head -1)
  awk -v ms="${ms:-0}" '/^TIME / { print ms, $5, $3 + $4, $2 }' "$log"
}
game() { measure "$orbveil" --data-dir "$tmp/data" "$@"; }

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
col() { cut -d' ' -f"$2" "$tmp/$1" | median; }

for ((i = 0; i < runs; ++i)); do
  measure "$bare" >>"$tmp/bare"
  measure "$bare" --draw >>"$tmp/baredraw"
  game --frames 1 >>"$tmp/first"
  game --script "$tmp/title.txt" >>"$tmp/title"
  game --script "$tmp/play.txt" >>"$tmp/play"
done
for ((i = 0; i < cpuRuns; ++i)); do
  game --script "$tmp/settle.txt" >>"$tmp/settle"
  game --script "$tmp/still.txt" >>"$tmp/still"
  game --script "$tmp/aim0.txt" >>"$tmp/aim0"
  game --script "$tmp/aim.txt" >>"$tmp/aim"
done

# CPU share of the extra 10 s: difference of the medians of CPU time over that of wall time.
share() { awk -v c1="$(col "$2" 3)" -v c0="$(col "$1" 3)" -v w1="$(col "$2" 4)" -v w0="$(col "$1" 4)" \
  'BEGIN { printf "%.1f", (w1 > w0) ? 100 * (c1 - c0) / (w1 - w0) : 0 }'; }

bm=$(col bare 1); bk=$(col bare 2); dk=$(col baredraw 2)
awk -v bm="$bm" -v bk="$bk" -v dk="$dk" -v fm="$(col first 1)" -v fk="$(col first 2)" -v tk="$(col title 2)" \
    -v pk="$(col play 2)" -v n="$runs" 'BEGIN {
  printf "%-28s %10s %14s %16s %18s\n", "run", "first (ms)", "peak RSS (MiB)", "+MiB over bare", "+MiB over --draw"
  printf "%-28s %10.1f %14.1f\n", "BareWindow", bm, bk / 1024
  printf "%-28s %10s %14.1f\n", "BareWindow --draw", "", dk / 1024
  printf "%-28s %10.1f %14.1f %16.1f %18.1f\n", "orbveil, first frame", fm, fk / 1024, (fk - bk) / 1024, (fk - dk) / 1024
  printf "%-28s %10s %14.1f %16.1f %18.1f\n", "orbveil, title 5 s", "", tk / 1024, (tk - bk) / 1024, (tk - dk) / 1024
  printf "%-28s %10s %14.1f %16.1f %18.1f\n", "orbveil, level 1 in play", "", pk / 1024, (pk - bk) / 1024, (pk - dk) / 1024
  printf "first frame of orbveil: +%.1f ms over the bare window (%d runs each, medians)\n", fm - bm, n
}'
echo "CPU, share of one core: play screen still $(share settle still) %, aiming $(share aim0 aim) % ($cpuRuns runs each, medians)"
