#!/usr/bin/env python3
"""The program in a pseudo-terminal, on its ways out and back in, where tmux cannot go.

Usage: way_out_test.py path/to/standings

- A terminal that stops taking output while the program gives it back (the last view is
  written after Esc): a SIGTERM still ends the program within a second.
- Keys from the terminal, screens to a file: a continue (SIGCONT) adds no screen to the file.
- A key typed while the contest loads is not lost when the terminal is made raw.
"""
import os
import pty
import select
import signal
import struct
import sys
import tempfile
import termios
import fcntl
import time

failures = 0


def check(what, condition):
    global failures
    print(("ok:   " if condition else "FAIL: ") + what)
    if not condition:
        failures += 1


def contest(path, teams, runs, problems=4):
    """A contest of `teams` teams, `problems` problems and `runs` runs over five hours."""
    with open(path, "w") as f:
        f.write('<?xml version="1.0"?>\n<contest id="w" duration="18000">\n<title>Way out</title>\n<users>\n')
        for t in range(1, teams + 1):
            f.write('<user id="%d" name="Team %05d"/>\n' % (t, t))
        f.write("</users>\n<problems>\n")
        for _ in range(problems):
            f.write("<problem/>\n")
        f.write("</problems>\n<languages>\n</languages>\n<runs>\n")
        for r in range(runs):
            verdict = "OK" if r % 3 == 0 else "WA"
            f.write('<run id="%d" time="%d" verdict="%s" user="%d" problem="%d" l="1" s="0" x="" test="1"/>\n'
                    % (r + 1, r * 18000 // max(runs, 1), verdict, r % teams + 1, r % problems + 1))
        f.write("</runs>\n")


def spawn(argv, cwd, rows=50, columns=200, stdout_file=None):
    """Starts argv on a new pseudo-terminal (its standard input; its output too unless a file
    is given). Returns (pid, master)."""
    pid, master = pty.fork()
    if pid == 0:
        os.chdir(cwd)
        if stdout_file is not None:
            fd = os.open(stdout_file, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
            os.dup2(fd, 1)
        env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8")
        env.pop("NO_COLOR", None)
        os.execve(argv[0], argv, env)
    fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))
    return pid, master


def read_until(master, needle, seconds):
    got = b""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        ready, _, _ = select.select([master], [], [], 0.05)
        if ready:
            try:
                chunk = os.read(master, 65536)
            except OSError:
                break
            if not chunk:
                break
            got += chunk
            if needle in got:
                return True, got
    return False, got


def ended_within(pid, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        done, status = os.waitpid(pid, os.WNOHANG)
        if done:
            return True, status
        time.sleep(0.01)
    return False, None


def finish(pid):
    try:
        os.kill(pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    try:
        os.waitpid(pid, 0)
    except ChildProcessError:
        pass


def stalled_terminal(program, work):
    # A window of 300 x 500 full of 120 problems: the last view is some 150 KB, more than a
    # terminal holds unread.
    pid, master = spawn([program, "wide.txt"], work, rows=300, columns=500)
    shown, _ = read_until(master, b"Author", 20)
    check("stalled terminal: the view comes", shown)
    read_until(master, b"\x00", 0.5)  # the rest of the first frame
    # From now on nothing reads the terminal: the last view cannot get out.
    os.write(master, b"\x1b")
    time.sleep(0.3)
    os.kill(pid, signal.SIGTERM)
    ended, _ = ended_within(pid, 1.0)
    check("stalled terminal: after Esc, SIGTERM ends the program within a second", ended)
    if not ended:
        finish(pid)
    os.close(master)


def continue_to_a_file(program, work):
    out = os.path.join(work, "screens.txt")
    pid, master = spawn([program, "runlog.txt"], work, stdout_file=out)
    time.sleep(1.0)  # loaded, the first screen written, the terminal raw
    for _ in range(2):
        os.kill(pid, signal.SIGCONT)
        time.sleep(0.2)
    os.write(master, b"\x1b")
    ended, _ = ended_within(pid, 5)
    check("continue, screens to a file: the program ends on Esc", ended)
    if not ended:
        finish(pid)
    with open(out, "rb") as f:
        screens = f.read().count(b"Author:")
    check("continue, screens to a file: no screen is added (%d written)" % screens, screens == 1)
    os.close(master)


def typed_ahead(program, work):
    pid, master = spawn([program, "runlog.txt"], work)
    # End at once, while the contest loads: the terminal is not raw yet.
    os.write(master, b"\x1b[F")
    shown, got = read_until(master, b"Author", 20)
    ended_seen, got2 = read_until(master, b"300 of 300", 3)
    check("typed ahead: End typed during the load reaches the view (the last minute shows)",
          ended_seen or b"300 of 300" in got)
    os.write(master, b"\x1b")
    ended, _ = ended_within(pid, 5)
    if not ended:
        finish(pid)
    os.close(master)


def cut_short(program, work):
    with open(os.path.join(work, "runlog.txt")) as f:
        text = f.read()
    with open(os.path.join(work, "cut.txt"), "w") as f:
        f.write(text[: len(text) // 2])
    pid, master = spawn([program, "cut.txt"], work)
    shown, got = read_until(master, b"run log cut short at line", 20)
    check("cut short: the view says at once that the run log was cut short", shown)
    os.write(master, b"M")
    _, later = read_until(master, b"\x00", 1.0)
    check("cut short: the note goes with the first key", b"cut short" not in later)
    os.write(master, b"\x1b")
    ended, _ = ended_within(pid, 5)
    if not ended:
        finish(pid)
    os.close(master)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: way_out_test.py path/to/standings")
    program = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as work:
        contest(os.path.join(work, "runlog.txt"), 3000, 300000)
        contest(os.path.join(work, "wide.txt"), 1000, 20000, problems=120)
        stalled_terminal(program, work)
        continue_to_a_file(program, work)
        typed_ahead(program, work)
        cut_short(program, work)
    print("way_out_test: %d failed" % failures)
    sys.exit(1 if failures else 0)


main()
