#!/bin/sh
# The windows and the program as native Wayland clients, each compositor
# started for this test alone in a private runtime folder:
# 1. TEST on a headless weston: the windows' own requests, the program's start;
# 2. that compositor ended the hard way: what the program says of its socket;
# 3. compositor_requests.py on a weston drawing into a virtual X screen, whose
#    pointer and keyboard give the compositor's own requests.
# A missing tool fails the test with the package that brings it.
# Usage: run_wayland_e2e.sh TEST PROGRAM MAIN_FORM
set -u
usage="usage: run_wayland_e2e.sh TEST PROGRAM MAIN_FORM"
test_program=${1:?$usage}
program=${2:?$usage}
form=${3:?$usage}
here=$(dirname "$0")
socket=wayland-vornisk-e2e

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

command -v weston >/dev/null 2>&1 ||
    fail "no weston; install it with: apt-get install -y weston"
plugin=""
for folder in "$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null)" /usr/lib/*/qt6/plugins; do
    for candidate in "$folder"/platforms/libqwayland*; do
        [ -e "$candidate" ] && plugin=$candidate
    done
done
[ -n "$plugin" ] || fail "no Qt Wayland plugin; install it with: apt-get install -y qt6-wayland"
command -v xvfb-run >/dev/null 2>&1 || fail "no xvfb-run; install it with: apt-get install -y xvfb xauth"
# The bindings live in the system's Python, which may not be the first python3 on PATH.
python=""
for candidate in /usr/bin/python3 python3; do
    if "$candidate" -c 'import Xlib.ext.xtest' >/dev/null 2>&1; then
        python=$candidate
        break
    fi
done
[ -n "$python" ] || fail "no python3 with Xlib; install it with: apt-get install -y python3-xlib"

runtime=$(mktemp -d "${TMPDIR:-/tmp}/vornisk-wayland.XXXXXX") || fail "no temporary folder"
chmod 0700 "$runtime"
weston_pid=""
cleanup() {
    [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
    rm -rf "$runtime"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# Headless: no screen, no input, no seat; the software renderer composes as
# on a desktop. Large enough to hold both windows with their title bars.
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --use-pixman \
    --width=1600 --height=1000 --socket="$socket" --idle-time=0 --no-config \
    --log="$runtime/weston.log" >/dev/null 2>&1 &
weston_pid=$!

deadline=$(($(date +%s) + 30))
until [ -S "$runtime/$socket" ]; do
    if ! kill -0 "$weston_pid" 2>/dev/null; then
        cat "$runtime/weston.log" >&2
        fail "weston ended before it opened its socket"
    fi
    [ "$(date +%s)" -le "$deadline" ] || fail "weston opened no socket in 30 s"
    sleep 0.05
done

env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland \
    "$test_program" || { echo "weston's log:" >&2; tail -n 20 "$runtime/weston.log" >&2; exit 1; }

# The compositor is gone, its socket left behind: one line, exit 1.
kill -KILL "$weston_pid"
wait "$weston_pid" 2>/dev/null
weston_pid=""
[ -S "$runtime/$socket" ] || fail "weston took its socket along; nothing left to test"
err=$(env -u DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" \
      "$program" 2>&1 >/dev/null)
status=$?
expected="vornisk: cannot open Wayland display $socket"
[ "$status" -eq 1 ] && [ "$err" = "$expected" ] ||
    fail "a dead compositor's socket: exit $status, said:
$err
expected exit 1 and: $expected"
echo "ok: a dead compositor's socket gives one line and exit 1"

# An X screen larger than weston's window, so that the pointer can start outside it.
xvfb-run -a -s "-screen 0 1800x1100x24" \
    "$python" "$here/compositor_requests.py" "$program" "$form" "$runtime" || {
    echo "weston's log:" >&2
    grep -v '\[proto\]' "$runtime/weston-input.log" | tail -n 20 >&2
    exit 1
}
