# Shared helpers for the scripts in tools/. Source it; it sets REPO_ROOT.
# shellcheck shell=bash

REPO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
export REPO_ROOT

# Messages go to stderr so that stdout stays free for what a script reports (e.g. a folder name).
say() { printf '%s: %s\n' "$(basename "$0")" "$*" >&2; }
die() { say "error: $*"; exit 1; }

# wine64 on Debian 12 lives outside PATH; prefer it, fall back to PATH.
find_wine64() {
    if [ -x /usr/lib/wine/wine64 ]; then
        echo /usr/lib/wine/wine64
    elif command -v wine64 >/dev/null 2>&1; then
        command -v wine64
    else
        return 1
    fi
}

# The real ImageMagick convert; an earlier PATH entry may hold a different program of that name.
find_convert() {
    if [ -x /usr/bin/convert ]; then
        echo /usr/bin/convert
    elif command -v convert >/dev/null 2>&1; then
        command -v convert
    else
        return 1
    fi
}

# Environment for a quiet, dialog-free Wine: no debug output, no Mono or Gecko installer prompts.
wine_env() {
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml="
}
