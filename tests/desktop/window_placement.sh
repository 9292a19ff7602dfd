#!/usr/bin/env bash
# The window on a display of its own (Xvfb), with a window manager (openbox) or none: moved and resized, it
# opens again at the very same place and size run after run (no creep by the frame's edges); it cannot be made
# smaller than 270 x 450; F11 fills the whole display with the game (no slice of it) and F11 again gives the
# window back; quit while fullscreen, it starts fullscreen and F11 still gives back the remembered window.
# Usage: window_placement.sh BUILD_DIR none|openbox
set -uo pipefail
build="$1"
wm="$2"
# The sanitizer pass keeps window runs out (ORBVEIL_TEST_DISPLAY=0): the display libraries keep memory the leak
# checker reports.
if [[ ${ORBVEIL_TEST_DISPLAY:-1} == 0 ]]; then echo "SKIP: no window runs in this pass (ORBVEIL_TEST_DISPLAY=0)"; exit 77; fi
for tool in Xvfb xdotool xwininfo xwd python3 $([[ $wm == openbox ]] && echo openbox); do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (tools/dev/packages.txt lists it)"; exit 77; }
done
orbveil="$build/platform/desktop/orbveil"
scratch="$(mktemp -d)"
game=""
manager=""
trap '[[ -n $game ]] && kill -9 $game 2>/dev/null; [[ -n $manager ]] && kill $manager 2>/dev/null; kill $server 2>/dev/null; rm -rf "$scratch"' EXIT
# A display of its own, its number chosen by the server itself (two tests started at once never share one): the
# window manager must not take over the display other tests run on.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
server=$!
for _ in $(seq 100); do [[ -s "$scratch/display" ]] && break; sleep 0.1; done
[[ -s "$scratch/display" ]] || { echo "FAIL ($wm): Xvfb did not start"; cat "$scratch/xvfb.log"; exit 1; }
export DISPLAY=":$(head -1 "$scratch/display")"
export XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER WAYLAND_DISPLAY
failures=0
fail() { echo "FAIL ($wm): $*"; failures=$((failures + 1)); }

if [[ $wm == openbox ]]; then
    openbox >"$scratch/openbox.log" 2>&1 &
    manager=$!
    for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
fi

window() { xdotool search --pid "$game" --name '^Orbveil$' 2>/dev/null | head -1; }
# geometry: "X Y WIDTH HEIGHT" of the game's own window (its inside, without a frame) on the display.
geometry() {
    xwininfo -id "$(window)" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}
start() {
    "$orbveil" --data-dir "$scratch/data" >>"$scratch/run.log" 2>&1 &
    game=$!
    # Up to 30 s: on a loaded machine (the whole suite side by side on two cores) a start can take 10 s.
    for _ in $(seq 300); do [[ -n "$(window)" ]] && break; kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
    [[ -n "$(window)" ]] || { echo "FAIL ($wm): no window within 30 s"; cat "$scratch/run.log"; exit 1; }
    sleep 1.5  # the window manager frames and places it; the game puts it back where it was
}
quit() {
    sleep 1  # the last change settles (it is saved half a second after it stops)
    kill -TERM "$game"
    wait "$game" || fail "the game did not end well (status $?)"
    game=""
}
# await WHAT EXPECTED: waits up to 3 s for the window's geometry to be EXPECTED.
await() {
    local now=""
    for _ in $(seq 30); do now="$(geometry)"; [[ $now == "$2" ]] && return 0; sleep 0.1; done
    fail "$1: the window is at $now, not $2"
}

start
# Asked again until it holds: a window manager still busy with the new window may set it back once, and a slow
# start may still be making the window again for its renderer.
for _ in $(seq 30); do
    xdotool windowmove "$(window)" 200 150 2>/dev/null
    xdotool windowsize "$(window)" 400 640 2>/dev/null
    sleep 0.3
    read -r _ _ pw ph <<<"$(geometry)"
    [[ $pw == 400 && $ph == 640 ]] && break
done
sleep 0.5
placed="$(geometry)"
read -r px py pw ph <<<"$placed"
[[ $pw == 400 && $ph == 640 ]] || fail "the window was resized to 400 x 640 but is $pw x $ph"
quit
for run in 2 3 4; do
    start
    now="$(geometry)"
    [[ $now == "$placed" ]] || fail "start $run: the window opened at $now, not where it was left ($placed)"
    quit
done

# The smallest window: a smaller size asked for is held at the minimum.
start
xdotool windowsize "$(window)" 100 100
sleep 0.5
read -r _ _ mw mh <<<"$(geometry)"
((mw >= 270 && mh >= 450)) || fail "the window could be made $mw x $mh (below 270 x 450)"
xdotool windowsize "$(window)" "$pw" "$ph"
await "back to its size" "$placed"

# full DESCRIPTION: the display's picture has the game drawn over its whole height, centred (a slice is not).
full() {
    xwd -root -silent >"$scratch/root.xwd" || { fail "$1: no picture of the display"; return; }
    python3 - "$scratch/root.xwd" "$1" <<'PY' || failures=$((failures + 1))
import struct, sys
data = open(sys.argv[1], 'rb').read()
head = struct.unpack('>25I', data[:100])
size, width, height, order, bits, line, colours = head[0], head[4], head[5], head[7], head[11], head[12], head[19]
pixels = data[size + colours * 12:]
word = '<I' if order == 0 else '>I'
drawn = [(x, y) for y in range(0, height, 4) for x in range(0, width, 4)
         if struct.unpack_from(word, pixels, y * line + x * bits // 8)[0] & 0xffffff]
if not drawn:
    sys.exit(print(f"FAIL: {sys.argv[2]}: the display is black"))
left, right = min(x for x, _ in drawn), max(x for x, _ in drawn)
top, bottom = min(y for _, y in drawn), max(y for _, y in drawn)
if top > 8 or bottom < height - 12 or abs((left + right) / 2 - width / 2) > 8:
    sys.exit(print(f"FAIL: {sys.argv[2]}: the game is drawn in x {left}-{right}, y {top}-{bottom} of {width} x {height}"))
PY
}

xdotool key --window "$(window)" F11
await "F11" "0 0 1280 1024"
sleep 0.5
full "F11"
xdotool key --window "$(window)" F11
await "F11 twice" "$placed"

# Quit while fullscreen: the next start is fullscreen, and F11 gives back the window as it was left.
xdotool key --window "$(window)" F11
await "F11 before quitting" "0 0 1280 1024"
quit
start
await "a start after quitting fullscreen" "0 0 1280 1024"
full "a start after quitting fullscreen"
xdotool key --window "$(window)" F11
await "F11 after a fullscreen start" "$placed"
quit

if ((failures)); then
    cat "$scratch/run.log"
    exit 1
fi
echo "($wm) the window opens where it was left, keeps its minimum size, and F11 fills the display and gives it back"
