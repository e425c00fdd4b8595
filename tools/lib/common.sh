# Shared helpers for the scripts in tools/. Source it; it sets REPO_ROOT.
# shellcheck shell=bash

REPO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
export REPO_ROOT

# Messages go to stderr so that stdout stays free for what a script reports (e.g. a folder name).
say() { printf '%s: %s\n' "$(basename "$0")" "$*" >&2; }
die() { say "error: $*"; exit 1; }

# find_tool <fixed path> <name>: the program at the fixed path if it is there, else <name> from
# PATH; fails when neither exists.
find_tool() {
    if [ -x "$1" ]; then
        echo "$1"
    elif command -v "$2" >/dev/null 2>&1; then
        command -v "$2"
    else
        return 1
    fi
}

# wine64 and its server on Debian 12 live outside PATH.
find_wine64() { find_tool /usr/lib/wine/wine64 wine64; }
find_wineserver() { find_tool /usr/lib/wine/wineserver64 wineserver; }
# The real ImageMagick convert; an earlier PATH entry may hold a different program of that name.
find_convert() { find_tool /usr/bin/convert convert; }

# Environment for a quiet, dialog-free Wine: no debug output, no Mono or Gecko installer prompts.
wine_env() {
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml="
}

# ensure_wine_prefix <dir>: creates the Wine prefix <dir> once (takes several seconds), quietly.
ensure_wine_prefix() {
    local prefix=$1
    [ -f "$prefix/system.reg" ] && return 0
    say "creating Wine prefix $prefix"
    mkdir -p "$prefix"
    (
        export WINEPREFIX=$prefix
        wine_env
        "$(find_wine64)" wineboot --init >/dev/null 2>&1
        "$(find_wineserver)" -w
    ) || die "wineboot failed for $prefix"
    [ -f "$prefix/system.reg" ] || die "wineboot did not create $prefix/system.reg"
}

# start_xvfb <first display number>: starts Xvfb on the first free display from there on, at
# 1024x768x24; sets XVFB_PID and XVFB_DISPLAY (":N") once the server accepts connections.
start_xvfb() {
    local n=$1
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do
        n=$((n + 1))
    done
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    XVFB_DISPLAY=":$n"
    local tries
    for tries in $(seq 1 100); do
        if xdpyinfo -display "$XVFB_DISPLAY" >/dev/null 2>&1; then
            return 0
        fi
        kill -0 "$XVFB_PID" 2>/dev/null || die "Xvfb on $XVFB_DISPLAY exited at start"
        sleep 0.1
    done
    die "Xvfb on $XVFB_DISPLAY did not come up within 10 s"
}
