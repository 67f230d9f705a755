#!/bin/sh
# Runs the worked example under Orca on a virtual screen with its own buses.
# A missing tool fails the test with the packages that bring it.
# Usage: run_orca_e2e.sh PROGRAM
set -u
program=${1:?usage: run_orca_e2e.sh PROGRAM}
here=$(dirname "$0")
packages="xvfb xauth dbus at-spi2-core orca speech-dispatcher openbox xdotool python3-xlib"
missing=""

for tool in xvfb-run xauth dbus-run-session dbus-send speech-dispatcher openbox xdotool; do
    command -v "$tool" >/dev/null 2>&1 || missing="$missing $tool"
done
[ -x /usr/bin/orca ] || missing="$missing orca"
. "$here/../common/at_spi_session.sh"
launcher=$(at_spi_bus_launcher)
[ -n "$launcher" ] || missing="$missing at-spi-bus-launcher"
# Orca's own modules and Xlib, both in the system's Python.
python=$(system_python "orca.orca_platform, Xlib")
[ -n "$python" ] || missing="$missing python3(orca,Xlib)"

if [ -n "$missing" ]; then
    echo "FAIL: missing:$missing" >&2
    echo "      install them with: apt-get install -y --no-install-recommends $packages" >&2
    exit 1
fi
if [ ! -x "$program" ]; then
    echo "FAIL: no program at $program" >&2
    exit 1
fi
exec xvfb-run -a dbus-run-session -- "$python" "$here/orca_worked_example.py" "$program" "$launcher"
