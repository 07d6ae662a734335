#!/usr/bin/env python3
"""The full-screen view as a person at a terminal meets it on a large contest.

    pty_bench.py STANDINGS_BINARY CONTEST_DIR [KEYS [KEYS_PER_SECOND [ARGUMENT...]]]

Starts the program (with the ARGUMENTs, e.g. --reveal --freeze 4:00 for a ceremony) in a
pseudo-terminal of 200 x 50 in the contest's directory, waits for its first frame, sends
KEYS right-arrow presses (default 30) at KEYS_PER_SECOND (default 30), and prints the bytes
written per frame and the time from the last key to the last byte of output: how long the
table goes on moving after the key is let go. Then Esc.
"""
import fcntl
import os
import select
import struct
import sys
import termios
import time

ROWS, COLUMNS = 50, 200
QUIET_SECONDS = 1.0  # no output for this long: the program has done all it will


def read_until_quiet(master, output, quiet=QUIET_SECONDS, deadline=60.0):
    """Reads into `output` until nothing comes for `quiet` seconds; returns the time of the
    last byte read (or None)."""
    last = None
    end = time.monotonic() + deadline
    while time.monotonic() < end:
        ready, _, _ = select.select([master], [], [], quiet)
        if not ready:
            break
        try:
            chunk = os.read(master, 1 << 20)
        except OSError:
            break
        if not chunk:
            break
        output.append(chunk)
        last = time.monotonic()
    return last


def main():
    program = os.path.abspath(sys.argv[1])
    directory = sys.argv[2]
    keys = int(sys.argv[3]) if len(sys.argv) > 3 else 30
    rate = float(sys.argv[4]) if len(sys.argv) > 4 else 30.0
    arguments = sys.argv[5:]

    master, slave = os.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
    pid = os.fork()
    if pid == 0:
        os.setsid()
        fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
        for fd in (0, 1, 2):
            os.dup2(slave, fd)
        os.close(master)
        os.chdir(directory)
        env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8")
        env.pop("NO_COLOR", None)
        os.execve(program, [program] + arguments, env)
    os.close(slave)

    started = time.monotonic()
    output = []
    first_frame = (read_until_quiet(master, output, quiet=0.5) or started) - started
    before = sum(len(chunk) for chunk in output)

    # The keys at their rate, reading whatever comes meanwhile.
    sent_last = None
    interval = 1.0 / rate
    next_key = time.monotonic()
    for _ in range(keys):
        while True:
            wait = next_key - time.monotonic()
            if wait <= 0:
                break
            ready, _, _ = select.select([master], [], [], wait)
            if ready:
                output.append(os.read(master, 1 << 20))
        os.write(master, b"\x1b[C")
        sent_last = time.monotonic()
        next_key += interval
    last_byte = read_until_quiet(master, output) or sent_last
    stepped = b"".join(output)[before:]
    frames = stepped.count(b"\x1b[H")

    os.write(master, b"\x1b")
    read_until_quiet(master, output, quiet=0.5)
    _, status = os.waitpid(pid, 0)
    os.close(master)

    print("full-screen view%s (%d x %d, %d keys at %g a second): first frame after %.0f ms; "
          "%d frames for %d keys, %.1f KB a frame (target < 20); last byte %.0f ms after "
          "the last key (target < 100)%s"
          % (" " + " ".join(arguments) if arguments else "", COLUMNS, ROWS, keys, rate, first_frame * 1e3, frames, keys,
             len(stepped) / max(frames, 1) / 1e3, (last_byte - sent_last) * 1e3,
             "" if os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0
             else "; the program did not end cleanly"))


if __name__ == "__main__":
    main()
