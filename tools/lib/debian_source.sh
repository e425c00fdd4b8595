# Fetching and unpacking a Debian source package. Source it; it needs common.sh's say and die.
# shellcheck shell=bash

# fetch_debian_source <package> <folder>: downloads the package's newest source from the
# machine's Debian mirrors (bookworm, -updates, -security) into <folder> and unpacks it there.
# Through a private apt configuration: a deb-src list and an index folder of its own, so the
# machine's apt sources, indexes and locks are never touched, and nothing has to be undone.
fetch_debian_source() {
    local package=$1 folder=$2
    local apt_dir="$folder/apt"
    rm -rf "$apt_dir"
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$apt_dir/parts"
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
            >"$apt_dir/parts/deb-src.sources"
    elif grep -qs '^deb ' /etc/apt/sources.list; then
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$apt_dir/parts/deb-src.list"
    else
        cat >"$apt_dir/parts/deb-src.sources" <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
    fi
    local apt_private=(
        -o "Dir::Etc::SourceList=/dev/null"
        -o "Dir::Etc::SourceParts=$apt_dir/parts"
        -o "Dir::State::Lists=$apt_dir/lists"
        -o "Dir::Cache::Archives=$apt_dir/archives"
        -o "Dir::Cache::pkgcache="
        -o "Dir::Cache::srcpkgcache="
        -o "APT::Sandbox::User=root"
    )
    say "fetching Debian source package $package"
    apt-get "${apt_private[@]}" update -qq || die "could not read the source indexes"
    # The newest version first, then the older ones the indexes list: an archive (the security
    # one, once) may list a version whose files it then answers 404 for, while the main
    # archive's version comes through.
    local versions version fetched=""
    versions=$(apt-cache "${apt_private[@]}" showsrc --only-source "$package" 2>/dev/null |
        sed -n 's/^Version: //p' | sort -Vru)
    [ -n "$versions" ] || versions=newest
    for version in $versions; do
        local wanted=$package
        [ "$version" = newest ] || wanted="$package=$version"
        if (cd "$folder" && apt-get "${apt_private[@]}" source -qq --only-source "$wanted" >/dev/null); then
            fetched=$version
            break
        fi
        say "could not fetch $wanted; trying an older version"
        # What came of the failed version, less the original tarball another may share: its
        # description would otherwise name a source that is not there.
        rm -f "$folder/${package}_${version#*:}.dsc" "$folder/${package}_${version#*:}".debian.tar.*
    done
    [ -n "$fetched" ] || die "could not fetch the source package $package"
    rm -rf "$apt_dir"
}

# debian_source_dir <package> <folder>: prints the unpacked source folder and its Debian version
# (two lines) of the newest fetched copy of the package in <folder>; fails when there is none.
debian_source_dir() {
    local package=$1 folder=$2 dsc version upstream
    dsc=$(ls "$folder"/"${package}"_*.dsc 2>/dev/null | sort -V | tail -n 1 || true)
    [ -n "$dsc" ] || return 1
    version=$(sed -n 's/^Version: //p' "$dsc")
    upstream=${version#*:}
    upstream=${upstream%-*}
    [ -d "$folder/$package-$upstream" ] || return 1
    printf '%s\n%s\n' "$folder/$package-$upstream" "$version"
}
