# Sourced by the run scripts of the end-to-end tests that go through the
# accessibility bus: finds the programs such a session needs.

# Prints the path of the AT-SPI bus launcher, or nothing.
at_spi_bus_launcher() {
    for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher \
                     "$(command -v at-spi-bus-launcher 2>/dev/null)"; do
        if [ -n "$candidate" ] && [ -x "$candidate" ]; then
            echo "$candidate"
            return
        fi
    done
}

# Prints a python3 that imports the given modules ("pyatspi, Xlib"), or nothing.
# The bindings live in the system's Python, which may not be the first python3 on PATH.
system_python() {
    for candidate in /usr/bin/python3 python3; do
        if "$candidate" -c "import $1" >/dev/null 2>&1; then
            echo "$candidate"
            return
        fi
    done
}
