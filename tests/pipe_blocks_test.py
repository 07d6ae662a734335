#!/usr/bin/env python3
"""Screens reach a pipe in large blocks, and each is there whole before the next key is read.

    pipe_blocks_test.py PATH_TO_STANDINGS

A reader that waits for a complete screen before it sends the next key would wait for ever
if the program held a screen back while waiting for that key. With strace at hand, also
counts the writes: a screen or 64 KiB a write, not a write per line.
"""
import os
import selectors
import shutil
import subprocess
import sys
import tempfile

CREDIT = b"Author: Velmorandiskaufen\n"
KEYS = 12


def runlog(teams, problems):
    lines = ["x", 'c "d" "18000" t', "t>Blocks<t", "x"]
    lines += ['u "%d" "Team %d"' % (i, i) for i in range(1, teams + 1)]
    lines += ["</users>", "x"] + ["p"] * problems + ["</problems>", "</languages>", "x"]
    lines += ['r "%d" "%d" "%s" "%d" "%d" "" "0" "" "1"'
              % (i, 60 * i, "OK" if i % 3 else "WA", i % teams + 1, i % problems + 1)
              for i in range(1, 40)]
    return "\n".join(lines + ["</runs>", ""])


def read_screen(process, selector, pending):
    """Reads until a whole screen has come; fails after 20 seconds without one."""
    while CREDIT not in pending:
        if not selector.select(timeout=20):
            raise AssertionError("no whole screen within 20 s: %d bytes came" % len(pending))
        chunk = os.read(process.stdout.fileno(), 1 << 20)
        if not chunk:
            raise AssertionError("the output ended before a whole screen")
        pending += chunk
    end = pending.index(CREDIT) + len(CREDIT)
    return pending[:end], pending[end:]


def main():
    program = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp()
    failures = 0
    try:
        with open(os.path.join(work, "runlog.txt"), "w") as log:
            log.write(runlog(teams=600, problems=12))
        process = subprocess.Popen([program], cwd=work, stdin=subprocess.PIPE,
                                   stdout=subprocess.PIPE)
        selector = selectors.DefaultSelector()
        selector.register(process.stdout, selectors.EVENT_READ)
        screens = []
        pending = b""
        for key in range(KEYS + 1):
            screen, pending = read_screen(process, selector, pending)
            screens.append(screen)
            if key < KEYS:
                process.stdin.write(b"M")
                process.stdin.flush()
        process.stdin.close()
        rest = process.stdout.read()
        status = process.wait()
        if status != 0 or pending or rest:
            print("FAIL: status %d, %d bytes after the last screen" % (status, len(pending + rest)))
            failures += 1
        else:
            print("ok:   each of %d screens of %d bytes came whole before the next key"
                  % (len(screens), len(screens[0])))

        # The same keys all at once give the same bytes.
        whole = subprocess.run([program], cwd=work, input=b"M" * KEYS, stdout=subprocess.PIPE,
                               check=True).stdout
        if whole != b"".join(screens):
            print("FAIL: the screens differ from those of the same keys sent at once")
            failures += 1
        else:
            print("ok:   the same bytes as with every key sent at once")

        strace = shutil.which("strace")
        if strace is None:
            print("skip: strace is not installed: the writes are not counted")
        else:
            trace = os.path.join(work, "trace.txt")
            # A sanitizer build's leak check cannot run under ptrace.
            env = dict(os.environ)
            env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"),
                                                         "detect_leaks=0"]))
            subprocess.run([strace, "-f", "-e", "trace=write", "-o", trace, program],
                           cwd=work, input=b"M" * KEYS, stdout=subprocess.DEVNULL, check=True,
                           env=env)
            with open(trace) as lines:
                writes = sum(1 for line in lines if "write(1," in line)
            blocks = len(whole) // 65536 + (KEYS + 1) * 2
            if writes > blocks:
                print("FAIL: %d writes for %d screens of %d bytes" % (writes, KEYS + 1,
                                                                     len(screens[0])))
                failures += 1
            else:
                print("ok:   %d writes for %d screens of %d bytes" % (writes, KEYS + 1,
                                                                    len(screens[0])))
    finally:
        shutil.rmtree(work)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
