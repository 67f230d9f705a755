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
. "$here/../common/at_spi_session.sh"
launcher=$(at_spi_bus_launcher)
[ -n "$launcher" ] || missing="$missing at-spi-bus-launcher"
python=$(system_python "pyatspi, Xlib")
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
