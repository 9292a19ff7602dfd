#!/usr/bin/env bash
# The dependency check against small made-up trees: each case plants one fault and expects exactly its report;
# the clean tree passes. Usage: check-deps-test.sh REPOSITORY_ROOT
set -euo pipefail
check="$1/tools/dev/check-deps.sh"
work="$(mktemp -d /tmp/orbveil-deps-XXXXXX)"
trap 'rm -rf "$work"' EXIT

# A tree with one file per target, all edges allowed.
clean_tree() {
    rm -rf "$work/tree" && mkdir -p "$work/tree" && cd "$work/tree"
    mkdir -p engine/core engine/scene engine/render/sdl engine/platform/sdl engine/desktop engine/harness Classes/board \
        Classes/play platform/android
    echo '#pragma once' > engine/core/Log.h
    printf '#include "core/Log.h"\n' > engine/scene/Director.h
    printf '#include "scene/Director.h"\n#include <SDL.h>\nSDL_Surface* s;\n' > engine/render/sdl/SdlRenderer.h
    printf '#include "render/sdl/SdlRenderer.h"\n' > engine/desktop/DesktopRunner.cpp
    printf '#include "render/sdl/SdlRenderer.h"\n#include <SDL.h>\nSDL_Window* w;\n' > engine/platform/sdl/SdlDesktopWindow.cpp
    printf '#include "render/sdl/SdlRenderer.h"\n' > engine/harness/Harness.cpp
    printf '#pragma once\n' > Classes/board/RowCol.h
    printf '#pragma once\n#include "scene/Director.h"\n' > Classes/play/PlayLayer.h
    printf '#include "PlayLayer.h"\n#include "board/RowCol.h"\n// SDL_Surface in a comment is fine\n' > Classes/play/PlayLayer.cpp
    printf '#include "play/PlayLayer.h"\n' > platform/android/JniEntry.cpp
    printf 'target_include_directories(orbveil_game PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})\n' > Classes/CMakeLists.txt
    printf 'target_link_libraries(ov_scene PUBLIC ov_core)\ntarget_link_libraries(ov_desktop PUBLIC ov_sdl PRIVATE ov_demo)\n' \
        > engine/CMakeLists.txt
}

failures=0
# expect NAME PATTERN: the check fails and reports PATTERN (or passes, for PATTERN "pass").
expect() {
    local name="$1" pattern="$2" out rc=0
    out="$("$check" "$work/tree" 2>&1)" || rc=$?
    if [[ "$pattern" == pass ]]; then
        [[ $rc == 0 ]] || { echo "FAIL $name: the clean tree was refused:"; echo "$out"; failures=$((failures + 1)); }
    elif [[ $rc == 0 || "$out" != *"$pattern"* ]]; then
        echo "FAIL $name: expected a report of '$pattern', got (exit $rc):"
        echo "$out"
        failures=$((failures + 1))
    fi
}

clean_tree
expect "clean tree" pass

# Case table, one case a line: name | file | the line planted at its end | the report it must give.
cases=(
    'core includes scene|engine/core/Log.h|#include "scene/Director.h"|core includes "scene/Director.h" from scene'
    'scene includes sdl|engine/scene/Director.h|#include "render/sdl/SdlRenderer.h"|scene includes "render/sdl/SdlRenderer.h" from sdl'
    'game includes desktop|Classes/play/PlayLayer.cpp|#include "desktop/DesktopRunner.cpp"|game includes "desktop/DesktopRunner.cpp" from desktop'
    'engine includes the game|engine/scene/Director.h|#include "play/PlayLayer.h"|scene includes "play/PlayLayer.h" from game'
    'room includes a room above|Classes/board/RowCol.h|#include "play/PlayLayer.h"|Classes/board/RowCol.h:2: room board includes "play/PlayLayer.h" from room play, above it'
    'game file outside a room|Classes/Stray.cpp|// a stray file|Classes/Stray.cpp: in Classes/, a folder the check does not know'
    'game folder that is no room|Classes/misc/Stray.cpp|// a stray file|Classes/misc/Stray.cpp: in Classes/misc/, a room the check does not know'
    'engine folder of no target|engine/extra/Stray.cpp|// a stray file|engine/extra/Stray.cpp: in engine/extra/, a folder the check does not know'
    'platform folder of no target|platform/ios/Stray.cpp|// a stray file|platform/ios/Stray.cpp: in platform/ios/, a folder the check does not know'
    'top folder of no target|extras/Stray.cpp|// a stray file|extras/Stray.cpp: in extras/, a folder the check does not know'
    'SDL header in scene|engine/scene/Director.h|#include <SDL_ttf.h>|engine/scene/Director.h:2: names SDL outside the SDL backend folders'
    'SDL call in the game|Classes/play/PlayLayer.cpp|void f() { TTF_Init(); }|Classes/play/PlayLayer.cpp:4: names SDL outside the SDL backend folders'
    'SDL call in the desktop runner|engine/desktop/DesktopRunner.cpp|void f() { SDL_Quit(); }|engine/desktop/DesktopRunner.cpp:2: names SDL outside the SDL backend folders'
    'project root include|Classes/CMakeLists.txt|target_include_directories(orbveil_game PUBLIC ${PROJECT_SOURCE_DIR})|the project root is an include folder'
    'game links sdl|Classes/CMakeLists.txt|target_link_libraries(orbveil_game PUBLIC ov_scene ov_sdl)|the game library links more than'
    'scene links desktop|engine/CMakeLists.txt|target_link_libraries(ov_scene PUBLIC ov_core ov_desktop)|ov_scene links ov_desktop, an edge that runs the wrong way'
)
for entry in "${cases[@]}"; do
    IFS='|' read -r name file planted report <<< "$entry"
    clean_tree
    mkdir -p "$(dirname "$file")"
    printf '%s\n' "$planted" >> "$file"
    expect "$name" "$report"
done

if ((failures)); then
    echo "$failures case(s) failed"
    exit 1
fi
echo "every planted fault was reported, the clean tree passed"
