#!/usr/bin/env bash
# tools/make-saver takes its lock before it does anything: while another run holds the lock, a
# second run waits without touching its output folder (nor setting up or building), so two runs
# in one checkout never build the same trees at once.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/lib/common.sh"

WORK=$(mktemp -d)
waiting=
cleanup() {
    [ -n "$waiting" ] && kill -- -"$waiting" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

# What an earlier run left in the output folder: a run removes it first, once it has the lock.
mkdir -p "$WORK/out/win64" "$REPO_ROOT/build"
echo earlier >"$WORK/out/win64/Install.exe"

exec 9>"$REPO_ROOT/build/.make-saver.lock"
flock 9
setsid "$REPO_ROOT/tools/make-saver" --output "$WORK/out" "$WORK/photo.jpg" \
    >"$WORK/output.txt" 2>&1 &
waiting=$!
sleep 3

status=0
if ! kill -0 "$waiting" 2>/dev/null; then
    echo "FAIL: make-saver ended while the lock was held: $(cat "$WORK/output.txt")" >&2
    status=1
elif [ "$(cat "$WORK/out/win64/Install.exe" 2>/dev/null)" != earlier ]; then
    echo "FAIL: make-saver touched its output folder before it had the lock" >&2
    status=1
elif [ -s "$WORK/output.txt" ]; then
    echo "FAIL: make-saver did something before it had the lock: $(cat "$WORK/output.txt")" >&2
    status=1
fi
[ $status -eq 0 ] && echo "make-saver waited for the lock before doing anything"
exit $status
