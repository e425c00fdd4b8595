#!/usr/bin/env bash
# The steps tools/try-win32 runs with their output in a log: a step that fails is named on the
# terminal with the log's last lines and its status passes on; a patch that does not apply stops
# the patching at that patch; a step that succeeds says nothing.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/lib/common.sh"
source "$REPO_ROOT/tools/lib/logged_steps.sh"

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
# expect_in <what> <text> <needle>
expect_in() {
    grep -qF -- "$3" <<<"$2" || fail "$1: '$3' missing from: $2"
}

# A source folder with one file, a patch that applies to it and one that does not.
mkdir -p "$WORK/source"
printf 'one\ntwo\nthree\n' >"$WORK/source/file.txt"
cat >"$WORK/good.patch" <<'PATCH'
--- a/file.txt
+++ b/file.txt
@@ -1,3 +1,3 @@
 one
-two
+TWO
 three
PATCH
cat >"$WORK/broken.patch" <<'PATCH'
--- a/file.txt
+++ b/file.txt
@@ -1,3 +1,3 @@
 one
-not in the file
+anything
 three
PATCH
cat >"$WORK/never.patch" <<'PATCH'
--- a/file.txt
+++ b/file.txt
@@ -1,3 +1,3 @@
 one
-TWO
+2
 three
PATCH

# A broken patch between two good ones: named, the log's lines shown, and the next one not tried.
log="$WORK/build.log"
: >"$log"
status=0
err=$(apply_patches_logged "$log" "$WORK/source" "$WORK/good.patch" "$WORK/broken.patch" \
    "$WORK/never.patch" 2>&1 >/dev/null) || status=$?
[ "$status" -ne 0 ] || fail "a patch that does not apply was reported as success"
expect_in "the failing patch" "$err" "applying broken.patch failed (exit status $status)"
expect_in "the log's last lines" "$err" "FAILED"
expect_in "the log's path" "$err" "full log: $log"
grep -q '^TWO$' "$WORK/source/file.txt" || fail "the good patch before it was not applied"
grep -q '^2$' "$WORK/source/file.txt" && fail "the patch after the broken one was applied"

# A failing command: its status passes on, and only the last lines of a long log are shown.
: >"$log"
status=0
err=$(LOGGED_STEP_TAIL_LINES=3 run_logged_step "$log" "compiling the emulator" \
    bash -c 'for i in $(seq 1 50); do echo "line $i"; done; exit 7' 2>&1 >/dev/null) || status=$?
[ "$status" -eq 7 ] || fail "the failing command's status 7 became $status"
expect_in "the failing step" "$err" "compiling the emulator failed (exit status 7)"
expect_in "the log's last line" "$err" "line 50"
expect_in "the log's third-last line" "$err" "line 48"
grep -qF "line 47" <<<"$err" && fail "more than the last 3 lines were printed: $err"

# A step that succeeds: silent, its output in the log.
: >"$log"
status=0
err=$(run_logged_step "$log" "copying" echo copied 2>&1 >/dev/null) || status=$?
[ "$status" -eq 0 ] || fail "a step that succeeded returned $status"
[ -z "$err" ] || fail "a step that succeeded printed: $err"
grep -qx copied "$log" || fail "the step's output is not in its log"

[ "$failures" -eq 0 ] && echo "all checks passed"
exit $((failures > 0))
