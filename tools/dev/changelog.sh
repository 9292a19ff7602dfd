#!/usr/bin/env bash
# CHANGELOG.md (newest release first, "## VERSION - YYYY-MM-DD" then "- " items) in the forms the package needs.
#   tools/dev/changelog.sh debian      the Debian changelog (debian/changelog, installed as changelog.gz)
#   tools/dev/changelog.sh appstream   the AppStream <release> elements, newest first
#   tools/dev/changelog.sh newest      the newest release's version and date: "0.1 2026-12-24"
#   tools/dev/changelog.sh check       the newest entry is CMakeLists.txt's project(VERSION) and
#                                      debian/changelog is what `debian` prints
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
changelog="${ORBVEIL_CHANGELOG:-$root/CHANGELOG.md}"
maintainer="Orbveil developers <dev@orbveil.invalid>"

# One line per release: VERSION<TAB>DATE<TAB>item<TAB>item...; a continuation line joins its item.
releases() {
    awk '
        /^## / {
            if (head != "") print head items
            if (!match($0, /^## [0-9][0-9A-Za-z.+~-]* - [0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] *$/)) {
                printf "%s:%d: a release heading is \"## VERSION - YYYY-MM-DD\", not: %s\n", FILENAME, FNR, $0 > "/dev/stderr"
                bad = 1; exit 1
            }
            head = $2 "\t" $4; items = ""; next
        }
        head != "" && /^- / { items = items "\t" substr($0, 3); next }
        head != "" && /^  +[^ ]/ && items != "" { sub(/^ +/, " "); items = items $0; next }
        END { if (!bad && head != "") print head items }
    ' "$changelog"
}

debian() {
    local first=1 version date rest
    while IFS=$'\t' read -r version date rest; do
        ((first)) || echo
        first=0
        echo "orbveil ($version) unstable; urgency=medium"
        echo
        local -a items
        IFS=$'\t' read -r -a items <<<"$rest"
        for item in "${items[@]}"; do
            echo "$item" | fold -s -w 76 | sed -e '1s/^/  * /' -e '2,$s/^/    /' -e 's/ *$//'
        done
        echo
        echo " -- $maintainer  $(LC_ALL=C date -u -R -d "$date 00:00:00 UTC")"
    done < <(releases)
}

xml_escape() { sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g'; }

appstream() {
    local version date rest
    while IFS=$'\t' read -r version date rest; do
        echo "    <release version=\"$version\" date=\"$date\">"
        echo "      <description>"
        echo "        <ul>"
        local -a items
        IFS=$'\t' read -r -a items <<<"$rest"
        for item in "${items[@]}"; do echo "          <li>$(echo "$item" | tr -d '`' | xml_escape)</li>"; done
        echo "        </ul>"
        echo "      </description>"
        echo "    </release>"
    done < <(releases)
}

check() {
    local newest project
    newest=$(releases | head -n1 | cut -f1)
    project=$(sed -n 's/^project([A-Za-z]* VERSION \([^ )]*\).*/\1/p' "$root/CMakeLists.txt")
    if [[ -z "$newest" || "$newest" != "$project" ]]; then
        echo "CHANGELOG.md: the newest entry is \"$newest\", but CMakeLists.txt's project(VERSION) is \"$project\"" >&2
        return 1
    fi
    if ! debian | cmp -s - "$root/debian/changelog"; then
        echo "debian/changelog is not made from CHANGELOG.md: run tools/dev/changelog.sh debian > debian/changelog" >&2
        return 1
    fi
    echo "changelog: newest entry $newest is the project's version; debian/changelog is up to date"
}

case "${1:-}" in
    debian) debian ;;
    appstream) appstream ;;
    newest) releases | head -n1 | cut -f1,2 | tr '\t' ' ' ;;
    check) check ;;
    *) echo "usage: tools/dev/changelog.sh debian|appstream|newest|check" >&2; exit 2 ;;
esac
