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
    mkdir -p engine/core engine/scene engine/render/sdl engine/desktop engine/harness Classes platform/android
    echo '#pragma once' > engine/core/Log.h
    printf '#include "core/Log.h"\n' > engine/scene/Director.h
    printf '#include "scene/Director.h"\n#include <SDL.h>\nSDL_Surface* s;\n' > engine/render/sdl/SdlRenderer.h
    printf '#include "render/sdl/SdlRenderer.h"\n' > engine/desktop/DesktopRunner.cpp
    printf '#include "render/sdl/SdlRenderer.h"\n' > engine/harness/Harness.cpp
    printf '#pragma once\n#include "scene/Director.h"\n' > Classes/PlayLayer.h
    printf '#include "PlayLayer.h"\n// SDL_Surface in a comment is fine\n' > Classes/PlayLayer.cpp
    printf '#include "PlayLayer.h"\n' > platform/android/JniEntry.cpp
    printf 'target_include_directories(orbveil_game PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})\n' > Classes/CMakeLists.txt
    git init -q . && git add -A
}

failures=0
# expect NAME PATTERN: the check fails and reports PATTERN (or passes, for PATTERN "pass").
expect() {
    local name="$1" pattern="$2" out rc=0
    git add -A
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

# Case table: what is planted, and the report it must give.
clean_tree; printf '#include "scene/Director.h"\n' >> engine/core/Log.h
expect "core includes scene" 'core includes "scene/Director.h" from scene'
clean_tree; printf '#include "render/sdl/SdlRenderer.h"\n' >> engine/scene/Director.h
expect "scene includes sdl" 'scene includes "render/sdl/SdlRenderer.h" from sdl'
clean_tree; printf '#include "desktop/DesktopRunner.cpp"\n' >> Classes/PlayLayer.cpp
expect "game includes desktop" 'game includes "desktop/DesktopRunner.cpp" from desktop'
clean_tree; printf '#include "PlayLayer.h"\n' >> engine/scene/Director.h
expect "engine includes the game" 'scene includes "PlayLayer.h" from game'
clean_tree; printf '#include <SDL_ttf.h>\n' >> engine/scene/Director.h
expect "SDL header in scene" 'engine/scene/Director.h:2: names SDL outside the SDL backend folders'
clean_tree; printf 'void f() { TTF_Init(); }\n' >> Classes/PlayLayer.cpp
expect "SDL call in the game" 'Classes/PlayLayer.cpp:3: names SDL outside the SDL backend folders'
clean_tree; printf 'target_include_directories(orbveil_game PUBLIC ${PROJECT_SOURCE_DIR})\n' >> Classes/CMakeLists.txt
expect "project root include" 'the project root is an include folder'
clean_tree; printf 'target_link_libraries(orbveil_game PUBLIC ov_scene ov_sdl)\n' >> Classes/CMakeLists.txt
expect "game links sdl" 'the game library links more than'

if ((failures)); then
    echo "$failures case(s) failed"
    exit 1
fi
echo "every planted fault was reported, the clean tree passed"
