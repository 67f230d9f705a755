#!/bin/sh
# Starts the worked example through the accessibility bus on a virtual screen.
# A missing tool fails the test with the package that brings it.
# Usage: run_a11y_e2e.sh PROGRAM
set -u
program=${1:?usage: run_a11y_e2e.sh PROGRAM}
here=$(dirname "$0")
packages="xvfb xauth dbus at-spi2-core python3-pyatspi python3-xlib"
missing=""

for tool in xvfb-run xauth dbus-run-session; do
    command -v "$tool" >/dev/null 2>&1 || missing="$missing $tool"
done
launcher=""
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher \
                 "$(command -v at-spi-bus-launcher 2>/dev/null)"; do
    if [ -n "$candidate" ] && [ -x "$candidate" ]; then
        launcher=$candidate
        break
    fi
done
[ -n "$launcher" ] || missing="$missing at-spi-bus-launcher"
# The bindings live in the system's Python, which may not be the first python3 on PATH.
python=""
for candidate in /usr/bin/python3 python3; do
    if "$candidate" -c 'import pyatspi, Xlib' >/dev/null 2>&1; then
        python=$candidate
        break
    fi
done
[ -n "$python" ] || missing="$missing python3(pyatspi,Xlib)"

if [ -n "$missing" ]; then
    echo "FAIL: missing:$missing" >&2
    echo "      install them with: apt-get install -y $packages" >&2
    exit 1
fi
if [ ! -x "$program" ]; then
    echo "FAIL: no program at $program" >&2
    exit 1
fi
exec xvfb-run -a dbus-run-session -- "$python" "$here/a11y_worked_example.py" "$program" "$launcher"
