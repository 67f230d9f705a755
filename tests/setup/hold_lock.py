"""Holds a file lock as apt and dpkg do (fcntl, exclusive), on command.

Usage: hold_lock.py FILE. Reads lines from its standard input: "lock" takes
the lock and prints "locked"; the end of the input releases it and exits.
"""
import fcntl
import os
import sys

fd = os.open(sys.argv[1], os.O_RDWR | os.O_CREAT, 0o640)
for line in sys.stdin:
    if line.strip() == "lock":
        fcntl.lockf(fd, fcntl.LOCK_EX)
        print("locked", flush=True)
