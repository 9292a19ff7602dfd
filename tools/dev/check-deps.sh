#!/usr/bin/env bash
# The dependency check: every #include between the engine's targets, the game and the JNI library runs the
# way docs/architecture.md draws it, the game's rooms include only rooms below them, every source folder is one
# the check knows, SDL is named only in the SDL backend folders, and no target exports the project root as an
# include folder. Prints one line per fault and exits 1 when there is any.
# Usage: tools/dev/check-deps.sh [REPOSITORY_ROOT]
set -euo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"
cd "$root"

# The target a source file belongs to, by its folder ("" for files this check does not judge).
target_of_file() {
    case "$1" in
        engine/render/sdl/* | engine/audio/sdl/* | engine/input/sdl/* | engine/platform/sdl/*) echo sdl ;;
        engine/core/* | engine/files/* | engine/cli/*) echo core ;;  # the command line needs no other target either
        engine/scene/* | engine/actions/* | engine/input/* | engine/ui/* | engine/particles/* | engine/render/* | \
            engine/audio/* | engine/platform/*) echo scene ;;
        engine/demo/*) echo demo ;;
        engine/desktop/*) echo desktop ;;
        engine/harness/*) echo harness ;;
        Classes/*/*) echo game ;;
        platform/android/*) echo android ;;
        platform/desktop/*) echo program ;;
        platform/web/*) echo web ;;
        engine/* | Classes/* | platform/*) echo unknown ;;
        *) echo "" ;;
    esac
}

# The game's rooms, lowest first: a room includes only itself and the rooms before it (docs/architecture.md).
rooms=(base board persistence levels presentation economy play replay screens qa editor shell)

# The includes that may still run upward between rooms, one a line: including file | included header | why it
# stays (none today: add one only with its reason). Each goes when its reason does; a listed edge that is no longer in the code is a fault too, so the list stays true.
upward_exceptions=()

# A room's place in the order (-1: not a room).
room_rank() {
    local i
    for i in "${!rooms[@]}"; do
        if [[ "${rooms[$i]}" == "$1" ]]; then
            echo "$i"
            return
        fi
    done
    echo -1
}

# The target a quoted include names, from the including file's point of view ("" for anything else).
target_of_include() {
    local from="$1" inc="$2"
    if [[ "$inc" != */* ]]; then
        # A bare name: a neighbour in the including file's own folder.
        if [[ -f "$(dirname "$from")/$inc" ]]; then target_of_file "$from"; return; fi
        echo ""
        return
    fi
    # A game header names its room ("play/PlayLayer.h"), an engine header its folder ("scene/Director.h").
    if [[ -f "Classes/$inc" ]]; then echo game; elif [[ -f "engine/$inc" ]]; then target_of_file "engine/$inc"; else echo ""; fi
}

# Which targets each target may include from (itself included).
allowed() {
    case "$1" in
        core) echo "core" ;;
        scene) echo "scene core" ;;
        sdl) echo "sdl scene core" ;;
        demo) echo "demo scene core" ;;
        desktop) echo "desktop cli sdl demo scene core" ;;
        harness) echo "harness sdl scene core" ;;
        game) echo "game scene core" ;;
        android) echo "android game scene core" ;;
        program) echo "program game desktop sdl demo scene core" ;;
        web) echo "web game desktop sdl demo scene core" ;;
    esac
}

# Files allowed to name SDL outside the backend folders, each with its reason (none left: textures hold an
# engine image and decode with libpng and libjpeg).
sdl_exceptions=()

faults=0
fault() {
    echo "check-deps: $*"
    faults=$((faults + 1))
}

# The files to judge: git's list in a work tree (so build folders never count), else every file under the folders.
list_files() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files --cached --others --exclude-standard -- "$@"
    else
        find "$@" -type f 2>/dev/null | grep -vE '(^|/)build[^/]*/' || true
    fi
}

sources="$(list_files engine Classes platform | grep -E '\.(h|hpp|cpp|cc)$' || true)"
seen_exceptions=" "
for file in $sources; do
    [[ -f "$file" ]] || continue
    from="$(target_of_file "$file")"
    [[ -n "$from" ]] || continue
    if [[ "$from" == unknown ]]; then
        fault "$file: in $(dirname "$file")/, a folder the check does not know (add it to a target or a room)"
        continue
    fi
    from_rank=-1
    if [[ "$from" == game ]]; then
        from_room="${file#Classes/}"
        from_room="${from_room%%/*}"
        from_rank="$(room_rank "$from_room")"
        if ((from_rank < 0)); then
            fault "$file: in Classes/$from_room/, a room the check does not know (add it to the rooms)"
            continue
        fi
    fi
    ok=" $(allowed "$from") "
    # Edges between targets, from the quoted includes.
    while IFS=: read -r line inc; do
        to="$(target_of_include "$file" "$inc")"
        [[ -n "$to" ]] || continue
        if [[ "$ok" != *" $to "* ]]; then
            fault "$file:$line: $from includes \"$inc\" from $to, an edge that runs the wrong way"
        fi
        # Between the game's rooms: only downward, or a listed exception.
        if [[ "$from" == game && "$to" == game && "$inc" == */* ]]; then
            to_room="${inc%%/*}"
            to_rank="$(room_rank "$to_room")"
            if ((to_rank > from_rank)); then
                listed=""
                for entry in "${upward_exceptions[@]}"; do
                    [[ "$entry" == "$file|$inc|"* ]] && listed=1
                done
                if [[ -n "$listed" ]]; then
                    seen_exceptions+="$file|$inc "
                else
                    fault "$file:$line: room $from_room includes \"$inc\" from room $to_room, above it"
                fi
            fi
        fi
    done < <(grep -nE '^\s*#\s*include\s*"' "$file" | sed -E 's/^([0-9]+):\s*#\s*include\s*"([^"]+)".*/\1:\2/')
    # SDL, its image, font and sound libraries: only in the SDL backend folders.
    if [[ "$from" != sdl && " ${sdl_exceptions[*]} " != *" $file "* ]]; then
        while IFS= read -r hit; do
            fault "$file:${hit%%:*}: names SDL outside the SDL backend folders: ${hit#*:}"
        done < <(sed -E 's#//.*##' "$file" | grep -nE '#\s*include\s*<SDL|\b(SDL|TTF|IMG|Mix)_[A-Za-z]' || true)
    fi
done

# Sources outside the targets' folders: only the tests, the tools and the benchmarks, which use the targets and
# are not used by them; a source anywhere else is in a folder the check does not know.
while IFS= read -r file; do
    case "$file" in
        engine/* | Classes/* | platform/* | tests/* | tools/* | bench/*) ;;
        *) fault "$file: in $(dirname "$file")/, a folder the check does not know (add it to a target or a room)" ;;
    esac
done < <(list_files . | sed 's|^\./||' | grep -E '\.(h|hpp|cpp|cc)$' || true)

# A listed upward edge the code no longer has: the list must shrink with the code.
for entry in "${upward_exceptions[@]}"; do
    IFS='|' read -r efile einc _ <<< "$entry"
    [[ -f "$efile" ]] || continue
    if [[ "$seen_exceptions" != *" $efile|$einc "* ]]; then
        fault "$efile: the listed upward include of \"$einc\" is gone; take it off the list"
    fi
done

# No target may hand the whole project root to its users as an include folder.
while IFS= read -r hit; do
    fault "$hit: the project root is an include folder"
done < <(list_files . | grep -E '(^|/)(CMakeLists\.txt|[^/]*\.cmake)$' | sed 's#^\./##' | xargs -r grep -nE \
    'target_include_directories\(.*\$\{(PROJECT|CMAKE)_SOURCE_DIR\}([ )]|$)' || true)

# The engine's own link lines follow the same table: target_link_libraries(ov_X ... ov_Y ...) needs Y allowed for X.
while IFS=: read -r line text; do
    from="$(sed -E 's/^\s*target_link_libraries\(ov_([a-z]+).*/\1/' <<< "$text")"
    ok=" $(allowed "$from") "
    for to in $(grep -oE '\bov_[a-z]+\b' <<< "$text" | tail -n +2 | sed 's/^ov_//'); do
        if [[ "$ok" != *" $to "* ]]; then
            fault "engine/CMakeLists.txt:$line: ov_$from links ov_$to, an edge that runs the wrong way"
        fi
    done
done < <(grep -nE '^\s*target_link_libraries\(ov_[a-z]+\b' engine/CMakeLists.txt 2>/dev/null || true)

# The game library links the engine's core and scene only.
while IFS= read -r hit; do
    fault "$hit: the game library links more than the engine's core and scene"
done < <(grep -nE 'target_link_libraries\(orbveil_game\b.*\b(ov_sdl|ov_demo|ov_desktop|ov_harness|PkgConfig::SDL2)\b' \
    Classes/CMakeLists.txt Classes/*.cmake platform/android/*.cmake 2>/dev/null || true)

if ((faults)); then
    echo "check-deps: $faults fault(s); the targets and their edges are in docs/architecture.md"
    exit 1
fi
echo "check-deps: every include runs the way the targets allow"
