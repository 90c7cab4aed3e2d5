# Runs Debian's Orca with its debug log written line by line, so a test reads
# what Orca says while it runs. Orca of its own would refuse to start beside
# another user's Orca (or, told to replace it, kill it): this one lives on
# buses of its own and leaves every other Orca alone.
# Usage: orca_log.py LOG
import builtins
import sys

ORCA = "/usr/bin/orca"
log = sys.argv[1]
line_open = lambda path, mode="r", *rest, **named: builtins.open(path, mode, 1, *rest, **named)
orca = {"__name__": "orca_log", "__file__": ORCA}
with builtins.open(ORCA) as source:
    exec(compile(source.read(), ORCA, "exec"), orca)
orca["open"] = line_open
orca["otherOrcas"] = lambda: []
sys.argv = [ORCA, "--debug-file", log]
sys.exit(orca["main"]())
