#!/usr/bin/env python3
"""The terminal apart from standard input: tty_probe on a pseudo-terminal of the test's own
(its controlling terminal, /dev/tty).

Usage: tty_test.py PATH/TO/tty_probe

- Keys while standard input carries the contest (a pipe): the contest is read to its end,
  the keys typed on the terminal reach the console, the terminal is raw meanwhile and given
  back as found after `q` and after Ctrl+C. Without a terminal there are no keys.
- The password prompt: no echo while it waits, the line taken, the terminal given back after
  Enter and after Ctrl+C. Without a terminal, no password.
"""
import os
import pty
import select
import signal
import subprocess
import sys
import tempfile
import termios
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import live_helpers  # noqa: E402
from live_helpers import PATIENCE, check  # noqa: E402


def wait_for_text(path, needle, seconds=PATIENCE):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            with open(path, "rb") as f:
                if needle in f.read():
                    return True
        except FileNotFoundError:  # the program has not opened it yet
            pass
        time.sleep(0.02)
    return False


def read_screen(master, needle, seconds=PATIENCE):
    """What the program writes to the terminal, until `needle` has come."""
    got = b""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline and needle not in got:
        ready, _, _ = select.select([master], [], [], 0.05)
        if ready:
            try:
                chunk = os.read(master, 4096)
            except OSError:
                break
            if not chunk:
                break
            got += chunk
    return got


def wait_for_exit(pid, seconds=PATIENCE):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        done, status = os.waitpid(pid, os.WNOHANG)
        if done == pid:
            return status
        time.sleep(0.02)
    os.kill(pid, signal.SIGKILL)
    os.waitpid(pid, 0)
    return None


def start(arguments, out_path, contest=b""):
    """tty_probe on a new pseudo-terminal, its standard input a pipe that brings `contest`,
    its output to `out_path`. Returns (pid, master, the terminal's modes before). The probe
    touches the terminal only once the pipe has ended: the modes are taken before that."""
    reader, writer = os.pipe()
    pid, master = pty.fork()
    if pid == 0:
        os.dup2(reader, 0)
        fd = os.open(out_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
        os.dup2(fd, 1)
        os.close(reader)
        os.close(writer)
        os.execv(arguments[0], arguments)
    os.close(reader)
    before = termios.tcgetattr(master)
    os.write(writer, contest)
    os.close(writer)
    return pid, master, before


def killed_by_interrupt(status):
    return status is not None and os.WIFSIGNALED(status) and os.WTERMSIG(status) == signal.SIGINT


def keys(probe, folder):
    out_path = os.path.join(folder, "keys.txt")
    contest = b'{"type":"contest"}\n' * 100
    pid, master, before = start([probe, "keys"], out_path, contest)
    check("the contest read from standard input, to its end",
          wait_for_text(out_path, b"contest: %d bytes\n" % len(contest)))
    check("the keys from the terminal: interactive", wait_for_text(out_path, b"interactive: yes\n"))
    mode = termios.tcgetattr(master)
    check("the terminal raw meanwhile", mode[3] & (termios.ECHO | termios.ICANON) == 0)
    os.write(master, b"M\x1b[Cq")
    status = wait_for_exit(pid)
    with open(out_path, "rb") as f:
        out = f.read()
    check("the keys typed reach the console", out.endswith(b"key M\nkey right\nkey q\n"), repr(out))
    check("... exit 0", status is not None and os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0)
    check("the terminal given back as found", termios.tcgetattr(master)[3] == before[3])
    os.close(master)

    out_path = os.path.join(folder, "interrupted.txt")
    pid, master, before = start([probe, "keys"], out_path, contest)
    check("again, then Ctrl+C", wait_for_text(out_path, b"interactive: yes\n"))
    os.write(master, b"\x03")
    check("... ends the program by SIGINT", killed_by_interrupt(wait_for_exit(pid)))
    check("... the terminal given back as found", termios.tcgetattr(master)[3] == before[3])
    os.close(master)

    # A session without a terminal: no keys at all.
    result = subprocess.run([probe, "keys"], input=contest, stdout=subprocess.PIPE, timeout=PATIENCE,
                            start_new_session=True)
    check("without a terminal: no keys, the input ended",
          result.stdout == b"contest: %d bytes\ninteractive: no\nkeys ended\n" % len(contest),
          repr(result.stdout))


def password(probe, folder):
    prompt = b"Password for jury at https://cds/api/contests/x: "
    out_path = os.path.join(folder, "password.txt")
    pid, master, before = start([probe, "password", prompt.decode()], out_path)
    screen = read_screen(master, prompt)
    check("the prompt on the terminal", prompt in screen, repr(screen))
    mode = termios.tcgetattr(master)
    check("no echo while it waits", mode[3] & termios.ECHO == 0 and mode[3] & termios.ICANON != 0)
    os.write(master, b"s3cr et\r")
    status = wait_for_exit(pid)
    screen += read_screen(master, b"\n", 1)
    with open(out_path, "rb") as f:
        out = f.read()
    check("the line typed is the password", out == b"password: s3cr et\n", repr(out))
    check("... not shown", b"s3cr" not in screen, repr(screen))
    check("... exit 0", status is not None and os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0)
    check("the terminal given back as found", termios.tcgetattr(master) == before)
    os.close(master)

    out_path = os.path.join(folder, "interrupted.txt")
    pid, master, before = start([probe, "password", prompt.decode()], out_path)
    check("again, then Ctrl+C", prompt in read_screen(master, prompt))
    os.write(master, b"abc\x03")
    check("... ends the program by SIGINT", killed_by_interrupt(wait_for_exit(pid)))
    check("... the terminal given back as found", termios.tcgetattr(master) == before)
    os.close(master)

    result = subprocess.run([probe, "password", "Password: "], stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, timeout=PATIENCE, start_new_session=True)
    check("without a terminal: no password", result.stdout == b"no password\n", repr(result.stdout))


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        sys.exit(2)
    for case in (keys, password):
        print("--- " + case.__name__)
        with tempfile.TemporaryDirectory() as folder:
            case(sys.argv[1], folder)
    print("%d failure(s)" % len(live_helpers._failures))
    sys.exit(1 if live_helpers._failures else 0)


if __name__ == "__main__":
    main()
