#!/usr/bin/env python3
"""Runs a command with its standard output a non-blocking pipe that nobody reads.

Usage: stalled_pipe.py COMMAND [ARGUMENTS...]

The pipe holds a page at most; the read end stays open in the command itself but is never
read, so once the command has written a page every further write fails with EAGAIN for
ever: an output that has stalled, as a reader that hangs would leave it. Standard input and
error are left as they are. The command replaces this process, so it keeps this pid.
"""
import fcntl
import os
import sys

if len(sys.argv) < 2:
    sys.exit("usage: stalled_pipe.py COMMAND [ARGUMENTS...]")

read_end, write_end = os.pipe()
# The smallest pipe there is, so that even a small screen fills it (1031: F_SETPIPE_SZ).
fcntl.fcntl(write_end, getattr(fcntl, "F_SETPIPE_SZ", 1031), 4096)
flags = fcntl.fcntl(write_end, fcntl.F_GETFL)
fcntl.fcntl(write_end, fcntl.F_SETFL, flags | os.O_NONBLOCK)
# Open in the command, so that its writes neither fail with EPIPE nor go anywhere.
os.set_inheritable(read_end, True)
os.dup2(write_end, 1)
os.close(write_end)
os.execvp(sys.argv[1], sys.argv[1:])
