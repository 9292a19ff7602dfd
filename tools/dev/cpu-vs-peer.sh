#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# CPU cost of Orbveil next to Debian's frozen-bubble (another game of the genre, run only as a yardstick), one
# Xvfb server for every run. States: title, map (the peer has none: its menu stands in), aiming and shots.
# Rounds are interleaved (peer, Orbveil, next state, next size...) so a shared machine's drift hits both alike.
# For each run the program is started, left to settle, then its CPU time over WINDOW seconds is read from
# /proc/PID/stat (utime + stime) and given as a share of one core. Prints min and median per state and size
# and the ratio of the medians (Orbveil / peer). Not part of CI.
#
#   tools/dev/cpu-vs-peer.sh [BUILD_DIR] [ROUNDS] [WINDOW_SECONDS]      (defaults: build, 5, 4)
#   CPU_VS_PEER_SIZES="first full" tools/dev/cpu-vs-peer.sh              (only some of the sizes)
#
# Orbveil is driven by its QA scripts (touch moves every frame while aiming, a shot a second); the peer by
# xdotool (Left/Right held in turn while aiming, Up a second for shots). Sizes: the first-run window (no
# settings file), 720 x 1280, 360 x 640 and fullscreen on the 1920 x 1080 server; the peer keeps its own
# 640 x 480 window, and goes fullscreen for the fullscreen column.
# Needs: xvfb, xdotool, frozen-bubble (apt-get install -y xvfb xdotool frozen-bubble).
set -euo pipefail

build=${1:-build}
rounds=${2:-5}
window=${3:-4}
orbveil=$build/platform/desktop/orbveil
peer=/usr/games/frozen-bubble
[[ -x $orbveil ]] || { echo "cpu-vs-peer.sh: $orbveil not built (cmake --build $build)" >&2; exit 1; }
[[ -x $peer ]] || { echo "cpu-vs-peer.sh: $peer missing (apt-get install -y frozen-bubble)" >&2; exit 1; }
for tool in Xvfb xdotool; do
  command -v $tool >/dev/null || { echo "cpu-vs-peer.sh: $tool missing (apt-get install -y xvfb xdotool)" >&2; exit 1; }
done

tmp=$(mktemp -d)
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
xvfb=$!
cleanup() {
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
export DISPLAY=$display
sleep 1

ticks=$(getconf CLK_TCK)
# CPU ticks (user + system) of PID so far.
cpuTicks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
# Share of one core PID used over the next WINDOW seconds, in per cent.
measureCpu() {
  local pid=$1 a b t0 t1
  a=$(cpuTicks "$pid")
  t0=${EPOCHREALTIME/./}
  sleep "$window"
  b=$(cpuTicks "$pid")
  t1=${EPOCHREALTIME/./}
  awk -v d=$((b - a)) -v hz="$ticks" -v us=$((t1 - t0)) 'BEGIN { printf "%.1f", 100 * d / hz / (us / 1e6) }'
}
stopRun() {
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# Orbveil's QA scripts, 60 frames a second: level 1's tip and offer closed as in the gallery script; in
# fullscreen (a landscape display: a shorter design area, so the buttons sit elsewhere) by the back key.
long=$((60 * (window + 30)))
writeScripts() {
  local dir=$1 settle=$2
  printf "wait %d\n" "$long" >"$dir/title.txt"
  printf "wait 200\nkey return\nwait %d\n" "$long" >"$dir/map.txt"
  {
    printf "${settle}down 360 400\n"
    for ((i = 0; i < long; ++i)); do printf 'move %d %d\nwait 1\n' $((120 + (i * 7) % 480)) $((400 + (i * 3) % 500)); done
  } >"$dir/aim.txt"
  {
    printf "$settle"
    for ((i = 0; i < long / 60; ++i)); do printf 'aim %d 700\nwait 20\nup %d 700\nwait 40\n' $((200 + (i * 53) % 320)) $((200 + (i * 53) % 320)); done
  } >"$dir/shot.txt"
}
mkdir -p "$tmp/window" "$tmp/full"
writeScripts "$tmp/window" 'level 1\nwait 90\ntap 649 839\nwait 80\ntap 653 924\nwait 120\n'
writeScripts "$tmp/full" 'level 1\nwait 90\nkey back\nwait 80\nkey back\nwait 120\n'
settleSeconds() { [[ $1 == title || $1 == map ]] && echo 6 || echo 9; }

# One Orbveil run: state, size ("first", "WxH" or "full"); prints the CPU share.
orbveilRun() {
  local state=$1 size=$2 config=$tmp/config data=$tmp/data
  rm -rf "$config" "$data"
  mkdir -p "$config/orbveil"
  case $size in
  first) ;;
  full) printf '{"fullscreen": true}\n' >"$config/orbveil/settings.json" ;;
  *) printf '{"windowWidth": %d, "windowHeight": %d}\n' "${size%x*}" "${size#*x}" >"$config/orbveil/settings.json" ;;
  esac
  local scripts=$tmp/window
  [[ $size == full ]] && scripts=$tmp/full
  XDG_CONFIG_HOME=$config "$orbveil" --data-dir "$data" --script "$scripts/$state.txt" >/dev/null 2>&1 &
  local pid=$!
  sleep "$(settleSeconds "$state")"
  measureCpu "$pid"
  stopRun "$pid"
}

# One peer run: state, size ("full" or its own window); prints the CPU share.
peerRun() {
  local state=$1 size=$2 args=(--no-sound) pid keys=
  [[ $size == full ]] && args+=(--fullscreen) || args+=(--no-fullscreen)
  [[ $state == aim || $state == shot ]] && args+=(--solo --level 1 --no-time-limit)
  HOME=$tmp/peer-home "$peer" "${args[@]}" >/dev/null 2>&1 &
  pid=$!
  sleep "$(settleSeconds "$state")"
  # Keys go to the focused window (XTEST); with no window manager the peer's must be focused by hand.
  local wid
  wid=$(xdotool search --name 'Frozen-Bubble' 2>/dev/null | head -1 || true)
  [[ -n $wid ]] && xdotool windowfocus --sync "$wid" >/dev/null 2>&1 || true
  if [[ $state == aim ]]; then
    (while kill -0 "$pid" 2>/dev/null; do
      xdotool keydown Left; sleep 1; xdotool keyup Left
      xdotool keydown Right; sleep 1; xdotool keyup Right
    done) >/dev/null 2>&1 &
    keys=$!
  elif [[ $state == shot ]]; then
    (while kill -0 "$pid" 2>/dev/null; do xdotool key Up; sleep 1; done) >/dev/null 2>&1 &
    keys=$!
  fi
  measureCpu "$pid"
  [[ -n $keys ]] && stopRun "$keys"
  stopRun "$pid"
}

states=(title map aim shot)
read -r -a sizes <<<"${CPU_VS_PEER_SIZES:-first 720x1280 360x640 full}"  # e.g. CPU_VS_PEER_SIZES=full
mkdir -p "$tmp/peer-home"
for ((r = 1; r <= rounds; ++r)); do
  for size in "${sizes[@]}"; do
    for state in "${states[@]}"; do
      p=$(peerRun "$state" "$size")
      o=$(orbveilRun "$state" "$size")
      echo "$size $state $p $o" >>"$tmp/results"
      echo "round $r: $size $state: peer $p %, orbveil $o %" >&2
    done
  done
done

printf "\n%-9s %-6s %14s %14s %7s\n" size state "peer min/med" "orbveil min/med" ratio
for size in "${sizes[@]}"; do
  for state in "${states[@]}"; do
    awk -v s="$size" -v t="$state" '$1 == s && $2 == t { print $3, $4 }' "$tmp/results" | sort -n -k1,1 >"$tmp/one"
    # Min and median of each column.
    stats() {
      sort -n | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%s %s\n", v[1], m }'
    }
    read -r pmin pmed < <(cut -d' ' -f1 "$tmp/one" | stats)
    read -r omin omed < <(cut -d' ' -f2 "$tmp/one" | stats)
    ratio=$(awk -v o="$omed" -v p="$pmed" 'BEGIN { if (p > 0) printf "%.2f", o / p; else print "-" }')
    printf "%-9s %-6s %6s/%-7s %6s/%-7s %7s\n" "$size" "$state" "$pmin" "$pmed" "$omin" "$omed" "$ratio"
  done
done
