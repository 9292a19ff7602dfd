#!/usr/bin/env bash
# Fetches the Debian source packages the web build compiles, through a private apt configuration under
# build-web/apt/ (its own source list, lists and cache): the machine's own apt setup is only read.
# Usage: tools/web/apt-sources.sh APT_DIR SRC_DIR PACKAGE...   (prints "package version" lines)
set -euo pipefail
apt_dir=$1 src_dir=$2
shift 2
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d" "$src_dir"
apt_dir=$(cd "$apt_dir" && pwd) src_dir=$(cd "$src_dir" && pwd)  # apt reads relative paths from /etc/apt

# The list: the system's own Debian entries for this release, as deb-src lines.
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
list="$apt_dir/sources.list"
{
    # One-line entries: "deb [options] URI SUITE COMPONENT..."
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do if [ -f "$f" ]; then cat "$f"; fi; done |
        awk -v rel="$codename" '$1 == "deb" {
            i = 2; opts = ""
            if ($2 ~ /^\[/) { while ($i !~ /\]$/) { opts = opts $i " "; i++ } opts = opts $i " "; i++ }
            uri = $i; suite = $(i + 1)
            if (rel != "" && suite != rel && index(suite, rel "-") != 1) next
            line = "deb-src " opts uri " " suite
            for (j = i + 2; j <= NF && $j !~ /^#/; j++) line = line " " $j
            print line
        }'
    # deb822 entries: stanzas of "Types: deb", URIs, Suites, Components, Signed-By.
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -e "$f" ] || continue
        awk -v rel="$codename" '
            function flush(   n, u, s, su, sv, k, m) {
                if (types ~ /(^| )deb( |$)/ && enabled != "no") {
                    n = split(uris, u, " "); m = split(suites, s, " ")
                    for (k = 1; k <= n; k++) for (sv = 1; sv <= m; sv++) {
                        su = s[sv]
                        if (rel != "" && su != rel && index(su, rel "-") != 1) continue
                        print "deb-src" (signed != "" ? " [signed-by=" signed "]" : "") " " u[k] " " su " " comps
                    }
                }
                types = uris = suites = comps = signed = enabled = ""
            }
            /^[ \t]*#/ { next }
            /^[ \t]*$/ { flush(); next }
            { key = tolower($1); sub(/:$/, "", key); $1 = ""; sub(/^ +/, ""); val = $0 }
            key == "types" { types = val } key == "uris" { uris = val } key == "suites" { suites = val }
            key == "components" { comps = val } key == "signed-by" { signed = val } key == "enabled" { enabled = tolower(val) }
            END { flush() }' "$f"
    done
} | sort -u > "$list.new"
if [ ! -s "$list.new" ]; then
    echo "web deps: no Debian apt source entry for '$codename' found in /etc/apt" >&2
    exit 1
fi
mv "$list.new" "$list"

apt_opts=(-o "Dir::Etc::sourcelist=$list" -o "Dir::Etc::sourceparts=$apt_dir/sources.list.d" -o "Dir::State::Lists=$apt_dir/lists"
          -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=root" -o "Debug::NoLocking=1")
apt-get "${apt_opts[@]}" -qq update >&2

# Download only what is not there yet; the newest version first, then older ones (a mirror may lack a file).
cd "$src_dir"
for pkg in "$@"; do
    versions=$(apt-cache "${apt_opts[@]}" showsrc "$pkg" 2>/dev/null | awk '/^Version:/ { print $2 }' | sort -uVr)
    if [ -z "$versions" ]; then
        echo "web deps: apt knows no source package $pkg" >&2
        exit 1
    fi
    got=
    for version in $versions; do
        plain=${version#*:}
        if [ -e "${pkg}_${plain}.dsc" ] || apt-get "${apt_opts[@]}" -qq source --download-only "$pkg=$version" >&2; then
            got=$plain
            break
        fi
        echo "web deps: $pkg $version could not be downloaded; trying an older version" >&2
    done
    if [ -z "$got" ]; then
        echo "web deps: no version of $pkg could be downloaded" >&2
        exit 1
    fi
    echo "$pkg $got"
done
