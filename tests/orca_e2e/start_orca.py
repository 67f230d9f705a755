#!/usr/bin/env python3
"""Starts Orca as its own command does (same options, same start-up), except
that it does not refuse to start while another Orca of the same user runs:
this one has a bus and a display of its own, so another one (a developer's,
or a test in another tree) is no reason to stop.

Usage: start_orca.py [ORCA OPTIONS]   e.g. --debug-file=orca.log
"""

import sys

ORCA = "/usr/bin/orca"

with open(ORCA, encoding="utf-8") as source:
    code = compile(source.read(), ORCA, "exec")
command = {"__name__": "orca_command", "__file__": ORCA}
exec(code, command)
command["otherOrcas"] = lambda: []
sys.argv = ["orca"] + sys.argv[1:]
sys.exit(command["main"]())
