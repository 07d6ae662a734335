#!/usr/bin/env python3
"""The growing file source and the pipe source, through source_cat.

Usage: live_file_test.py SOURCE_CAT [--emulator PROGRAM...] [--plain] [CASE...]

--emulator runs source_cat under it (Wine for the Windows build); --plain leaves out FIFOs,
which Windows has not.
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from live_helpers import (Cat, CommandLine, PATIENCE, after_last_start_over, check,  # noqa: E402
                          data_lines, markers, touch)

COMMAND = []
POLL = ["--poll-ms", "20"]


def events(first, last):
    return [('{"type":"submissions","id":"s%d","data":{"id":"s%d"}}\n' % (i, i)).encode()
            for i in range(first, last + 1)]


def write(path, data, mode="ab"):
    with open(path, mode) as f:
        f.write(data)
        f.flush()


def lines_after_start_over(expected):
    return lambda out: data_lines(after_last_start_over(out)) == expected


# ---- A file that grows ---------------------------------------------------------------------

def growing_file(folder):
    path = os.path.join(folder, "event-feed.ndjson")
    first = events(1, 5)
    # The last line is still being written: half of it.
    write(path, b"".join(first) + events(6, 6)[0][:20], "wb")
    stop = os.path.join(folder, "stop")
    c = Cat(COMMAND, POLL + ["--live", "--stop-file", stop, path])
    check("a growing file: read to its end", c.wait_for(lines_after_start_over(first)), c.text())
    check("... whole lines only: the half line not handed on before its line feed",
          b"".join(data_lines(c.out)) == b"".join(first) and c.out.endswith(b"\n"), c.text())
    write(path, events(6, 6)[0][20:] + b"".join(events(7, 9)))
    check("... then on as lines are appended", c.wait_for(lines_after_start_over(events(1, 9))), c.text())

    # Cut shorter than what was read: read again from its start.
    write(path, b"".join(events(100, 101)), "wb")
    check("truncated: read again from its start", c.wait_for(lines_after_start_over(events(100, 101))),
          c.text())
    check("... told", any(m == "note: %s was truncated: read again from its start" % path
                          for m in markers(c.out)), str(markers(c.out)))

    # Another file renamed over the path, longer than the one read.
    replacement = os.path.join(folder, "new.ndjson")
    write(replacement, b"".join(events(200, 230)), "wb")
    os.replace(replacement, path)
    check("replaced: the new file read from its start",
          c.wait_for(lambda out: out.count(b"@@ start over") == 2 and
                     lines_after_start_over(events(200, 230))(out)), c.text())
    check("... told", any(m == "note: %s was replaced: read again from its start" % path
                          for m in markers(c.out)), str(markers(c.out)))
    write(path, b"".join(events(231, 232)))
    check("... and followed on", c.wait_for(lines_after_start_over(events(200, 232))), c.text())
    touch(stop)
    status = c.finish()
    check("a stop from another thread while waiting for the file to grow: exit 0, end",
          status == 0 and markers(c.out)[-1] == "end", c.text()[-300:])


def growing_file_errors(folder):
    missing = os.path.join(folder, "missing.ndjson")
    c = Cat(COMMAND, POLL + ["--live", missing])
    status = c.finish()
    check("--live of a missing file: exit 2, cannot read it",
          status == 2 and "cannot read '%s': " % missing in c.err, c.err)
    c = Cat(COMMAND, POLL + ["--live", folder])
    check("--live of a folder: exit 2", c.finish() == 2 and "cannot read" in c.err, c.err)


def long_line_in_file(folder):
    path = os.path.join(folder, "feed.ndjson")
    write(path, b"".join(events(1, 2)) + b"z" * (300 << 10), "wb")
    stop = os.path.join(folder, "stop")
    c = Cat(COMMAND, POLL + ["--live", "--longest-line", str(64 << 10), "--stop-file", stop, path])
    check("a line longer than the longest, still growing: passed over",
          c.wait_for(b"1 line longer than 65536 bytes passed over"), c.text()[-300:])
    write(path, b"z" * 1000 + b"\n" + b"".join(events(3, 4)))
    check("... its line feed handed on in its place, the lines after it whole",
          c.wait_for(lines_after_start_over(events(1, 2) + [b"\n"] + events(3, 4))), c.text()[-300:])
    touch(stop)
    c.finish()


# ---- Pipes -----------------------------------------------------------------------------------

def standard_input(folder):
    stop = os.path.join(folder, "stop")
    c = Cat(COMMAND, ["--stop-file", stop, "-"], stdin=subprocess.PIPE)
    c.process.stdin.write(b"first line\nsecond ")
    c.process.stdin.flush()
    check("-: bytes handed on as they arrive, before the pipe is full or closed",
          c.wait_for(b"first line\nsecond "), c.text())
    c.process.stdin.write(b"half\nlast line without its line feed")
    c.process.stdin.close()
    status = c.finish()
    check("... to the writer's end: exit 0", status == 0, c.err)
    c = Cat(COMMAND, ["--quiet", "-"], stdin=subprocess.PIPE)
    data = bytes(range(256)) * 64 + b"no line feed at the end"
    c.process.stdin.write(data)
    c.process.stdin.close()
    c.finish()
    # Under Wine standard output is in text mode; the bytes are compared on Linux only.
    if not COMMAND[:-1]:
        check("... every byte as written", c.out == data, "%d bytes of %d" % (len(c.out), len(data)))


def stop_waiting_pipe(folder):
    stop = os.path.join(folder, "stop")
    reader, writer = os.pipe()
    try:
        c = Cat(COMMAND, ["--stop-file", stop, "-"], stdin=reader)
        os.write(writer, b"one line\n")
        check("a pipe that stays open", c.wait_for(b"one line\n"), c.text())
        touch(stop)
        status = c.finish()
        check("... a stop ends the waiting read: exit 0, end",
              status == 0 and markers(c.out)[-1] == "end", c.text())
    finally:
        os.close(reader)
        os.close(writer)


def fifo(folder):
    path = os.path.join(folder, "feed.fifo")
    os.mkfifo(path)
    stop = os.path.join(folder, "stop")
    c = Cat(COMMAND, ["--stop-file", stop, path])
    # Opening for writing waits for the reader: the source has opened the FIFO.
    with open(path, "wb", buffering=0) as fifo_writer:
        fifo_writer.write(b"".join(events(1, 3)))
        check("a FIFO: read as its bytes arrive", c.wait_for(lines_after_start_over(events(1, 3))), c.text())
        fifo_writer.write(b"".join(events(4, 4)))
        check("... on", c.wait_for(lines_after_start_over(events(1, 4))), c.text())
    status = c.finish()
    check("... to the writer's end: exit 0", status == 0 and markers(c.out)[-1] == "end", c.text())
    # No writer ever: a stop ends the wait.
    c = Cat(COMMAND, ["--stop-file", stop + "2", path])
    check("a FIFO without a writer: waiting", c.wait_for(b"@@ status: live"), c.text())
    touch(stop + "2")
    check("... a stop ends the wait: exit 0", c.finish() == 0, c.text())
    missing = os.path.join(folder, "missing.fifo")
    c = Cat(COMMAND, [missing])
    check("a missing pipe: exit 2, cannot read it",
          c.finish() == 2 and "cannot read '%s': " % missing in c.err, c.err)


CASES = [growing_file, growing_file_errors, long_line_in_file, standard_input, stop_waiting_pipe]
NATIVE_ONLY = [fifo]


def main():
    global COMMAND
    line = CommandLine(__doc__)
    COMMAND = line.command
    line.run(CASES, NATIVE_ONLY)


if __name__ == "__main__":
    main()
