#!/usr/bin/env python3
"""The program over live inputs: a contest server of the test's own (contest_server.py), a
pipe and standard input, a file that grows; the exports written again as the contest runs,
and the view following a stream in tmux.

Usage: live_program_test.py STANDINGS FEED RUNLOG [--emulator PROGRAM...] [--plain] [CASE...]

FEED and RUNLOG are the example contest's event feed and run log. --emulator runs the
program under it (Wine for the Windows build); --plain leaves out what needs more than plain
HTTP on 127.0.0.1 and files (FIFOs, tmux).
"""
import csv
import html.parser
import io
import json
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from contest_server import ContestServer  # noqa: E402
from live_helpers import PATIENCE, CommandLine, check, clean_environment  # noqa: E402

COMMAND = []
FEED = RUNLOG = None
PLAIN = False
END_OF_UPDATES = ('{"type":"state","id":null,"data":{"started":"2026-03-14T10:00:00.000+00:00",'
                  '"frozen":"2026-03-14T14:00:00.000+00:00","ended":"2026-03-14T15:00:00.000+00:00",'
                  '"thawed":"2026-03-14T16:00:00.000+00:00","finalized":"2026-03-14T16:00:00.000+00:00",'
                  '"end_of_updates":"2026-03-14T16:00:01.000+00:00"}}\n')


def feed_lines():
    with open(FEED, "rb") as feed:
        return feed.read().splitlines(keepends=True)


def split_at_submission(lines, count):
    """The lines before the submission after the first `count`, and the rest."""
    seen = 0
    for index, line in enumerate(lines):
        if b'"type":"submissions"' in line:
            if seen == count:
                return lines[:index], lines[index:]
            seen += 1
    return lines, []


def run(arguments, stdin=None, env=None, timeout=PATIENCE):
    """The program run to its end: (status, standard output, standard error)."""
    done = subprocess.run(COMMAND + arguments, input=stdin, capture_output=True,
                          env=env if env is not None else clean_environment(), timeout=timeout)
    unix = lambda data: data.replace(b"\r\n", b"\n")  # noqa: E731  (Wine's text mode)
    return done.returncode, unix(done.stdout), unix(done.stderr).decode("utf-8", "replace")


def wait_until(condition, seconds=PATIENCE):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.05)
    return condition()


def read_json(path):
    """The export in `path` parsed, None while it is not there."""
    try:
        with open(path, encoding="utf-8") as file:
            return json.load(file)
    except FileNotFoundError:
        return None


def runs_in(path):
    export = read_json(path)
    return None if export is None else export["moment"]["runs"]


def no_temporary_files(folder):
    return [name for name in os.listdir(folder) if name.endswith(".tmp")] == []


def server_now_is_the_file(folder):
    server = ContestServer(feed_lines(), user="jury", password="secret")
    try:
        env = clean_environment(STANDINGS_PASSWORD="secret")
        status, out, err = run(["--format", "table", "--user", "jury", server.url], env=env)
        _, expected, _ = run(["--format", "table", FEED])
        check("a server's feed now is the file's contest", status == 0 and out == expected,
              err + out.decode("utf-8", "replace")[:400])
        check("the server was asked for the feed as it stands",
              any("stream=false" in path for path in server.requests), repr(server.requests))
    finally:
        server.stop()


def server_refusals(folder):
    server = ContestServer(feed_lines(), user="jury", password="secret")
    try:
        env = clean_environment(STANDINGS_PASSWORD="wrong")
        status, out, err = run(["--format", "table", "--user", "jury", server.url], env=env)
        check("a wrong password: status 2 and one line",
              status == 2 and out == b"" and
              err == "standings: %s: wrong user or password\n" % server.url, repr((status, err)))
        other = server.url.rsplit("/", 1)[0] + "/other"
        status, out, err = run(["--format", "table", other])
        check("an unknown contest: status 2 and one line",
              status == 2 and err.startswith("standings: %s: " % other) and err.count("\n") == 1,
              repr((status, err)))
    finally:
        server.stop()


def standard_input_and_pipes(folder):
    with open(FEED, "rb") as feed:
        feed_bytes = feed.read()
    with open(RUNLOG, "rb") as runlog:
        runlog_bytes = runlog.read()
    for name, path, data in (("feed", FEED, feed_bytes), ("run log", RUNLOG, runlog_bytes)):
        _, expected, _ = run(["--format", "csv", path])
        status, out, err = run(["--format", "csv", "-"], stdin=data)
        check("a %s on standard input (-) is the file's" % name, status == 0 and out == expected,
              err)
    if PLAIN:
        return
    fifo = os.path.join(folder, "contest")
    os.mkfifo(fifo)
    for name, path, data in (("feed", FEED, feed_bytes), ("run log", RUNLOG, runlog_bytes)):
        _, expected, _ = run(["--format", "json", path])
        program = subprocess.Popen(COMMAND + ["--format", "json", fifo], stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, env=clean_environment())
        with open(fifo, "wb") as writer:
            for start in range(0, len(data), 4096):  # as a writer would, a piece at a time
                writer.write(data[start:start + 4096])
        out, err = program.communicate(timeout=PATIENCE)
        check("a %s through a FIFO is the file's" % name,
              program.returncode == 0 and json.loads(out) == json.loads(expected), err.decode())


def every_rewrites_the_export(folder):
    first, rest = split_at_submission(feed_lines(), 200)
    server = ContestServer(first)
    output = os.path.join(folder, "board.json")
    program = subprocess.Popen(
        COMMAND + ["--format", "json", "--every", "1", "--output", output, server.url],
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=clean_environment())
    try:
        check("the export is written while the contest runs",
              wait_until(lambda: runs_in(output) == 200), repr(read_json(output)))
        server.append(*rest)
        check("and written again as runs come",
              wait_until(lambda: runs_in(output) == 400), repr(runs_in(output)))
        server.append(END_OF_UPDATES)
        out, err = program.communicate(timeout=PATIENCE)
        # The feed as the server gave it, its end (finalized) included.
        whole = os.path.join(folder, "whole.ndjson")
        with open(whole, "wb") as file:
            file.writelines(feed_lines())
            file.write(END_OF_UPDATES.encode())
        _, expected, _ = run(["--format", "json", whole])
        check("the feed's end ends it, status 0, nothing on standard output",
              program.returncode == 0 and out == b"", err.decode())
        check("the last write is the whole contest's",
              read_json(output) == json.loads(expected), repr(read_json(output))[:300])
        os.remove(whole)
        check("no temporary file is left", no_temporary_files(folder), repr(os.listdir(folder)))
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()
        server.stop()


def every_follows_a_growing_file(folder):
    first, rest = split_at_submission(feed_lines(), 100)
    feed = os.path.join(folder, "event-feed.ndjson")
    output = os.path.join(folder, "board.csv")
    with open(feed, "wb") as file:
        file.writelines(first)
    program = subprocess.Popen(
        COMMAND + ["--format", "csv", "--every", "1", "--output", output, "--live", feed],
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=clean_environment())

    def rows():
        try:
            with open(output, encoding="utf-8", newline="") as file:
                return list(csv.reader(file))
        except FileNotFoundError:
            return None

    try:
        check("a growing file's export is written", wait_until(lambda: rows() is not None))
        with open(feed, "ab") as file:
            file.writelines(rest)
            file.write(END_OF_UPDATES.encode())
        out, err = program.communicate(timeout=PATIENCE)
        _, expected, _ = run(["--format", "csv", FEED])
        check("the feed's end in the file ends it, status 0", program.returncode == 0,
              err.decode())
        check("with the whole contest's export",
              rows() == list(csv.reader(io.StringIO(expected.decode("utf-8"), newline=""))),
              repr(rows())[:300])
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()


class Tmux:
    def __init__(self, folder, command):
        self.socket = os.path.join(folder, "tmux.sock")
        self._tmux("new-session", "-d", "-x", "130", "-y", "50",
                   "env LANG=C.UTF-8 %s; echo status=$?; sleep 600" % command)

    def _tmux(self, *arguments):
        return subprocess.run(["tmux", "-S", self.socket, "-f", "/dev/null"] + list(arguments),
                              capture_output=True, text=True, check=False).stdout

    def screen(self):
        return self._tmux("capture-pane", "-p")

    def keys(self, *keys):
        self._tmux("send-keys", *keys)

    def shows(self, text):
        return wait_until(lambda: text in self.screen())

    def stop(self):
        self._tmux("kill-server")


class RefreshReader(html.parser.HTMLParser):
    """The page's reload period, from its <meta http-equiv="refresh">; None without one."""

    def __init__(self):
        super().__init__()
        self.refresh = None

    def handle_starttag(self, tag, attrs):
        attributes = dict(attrs)
        if tag == "meta" and (attributes.get("http-equiv") or "").lower() == "refresh":
            self.refresh = attributes.get("content")


def page_refresh(path):
    try:
        with open(path, encoding="utf-8") as file:
            reader = RefreshReader()
            reader.feed(file.read())
            return reader.refresh
    except FileNotFoundError:
        return "no page"


def every_page_reloads_while_running(folder):
    first, rest = split_at_submission(feed_lines(), 100)
    feed = os.path.join(folder, "event-feed.ndjson")
    output = os.path.join(folder, "board.html")
    with open(feed, "wb") as file:
        file.writelines(first)
    program = subprocess.Popen(
        COMMAND + ["--format", "html", "--every", "2", "--output", output, "--live", feed],
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=clean_environment())
    try:
        check("the page of a running contest reloads itself as often as it is written",
              wait_until(lambda: page_refresh(output) == "2"), repr(page_refresh(output)))
        with open(feed, "ab") as file:
            file.writelines(rest)
            file.write(END_OF_UPDATES.encode())
        out, err = program.communicate(timeout=PATIENCE)
        check("and once the contest is final, no more", program.returncode == 0 and
              page_refresh(output) is None, repr((program.returncode, err, page_refresh(output))))
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()


def view_follows_a_stream(folder):
    if PLAIN or shutil.which("tmux") is None:
        return
    lines = feed_lines()
    first, rest = split_at_submission(lines, 100)
    second, third = split_at_submission(rest, 150)
    server = ContestServer(first)
    view = Tmux(folder, " ".join(COMMAND + [server.url]))
    try:
        check("the view shows the stream", view.shows("run 100 of 100"), view.screen())
        check("and, after the minute's figures, that the contest is live",
              wait_until(lambda: re.search(r"run 100 of 100 \S minute +\d+ of \d+ \S live",
                                           view.screen())), view.screen())
        server.append(*second)
        check("a view at the last run stays at the last run",
              view.shows("run 250 of 250"), view.screen())
        view.keys("Left")
        check("a key steps back", view.shows("run 249 of 250"), view.screen())
        server.append(*third)
        check("a view stepped back stays, counting what is new",
              view.shows("run 249 of 400") and view.shows("151 new"), view.screen())
        view.keys("End")
        check("End takes it to the last run", view.shows("run 400 of 400"), view.screen())
        server.append(END_OF_UPDATES)
        check("the feed's end makes the contest final", view.shows("final"), view.screen())
        view.keys("Escape")
        check("Esc ends the view, status 0", view.shows("status=0"), view.screen())
    finally:
        view.stop()
        server.stop()


def view_of_standard_input(folder):
    if PLAIN or shutil.which("tmux") is None:
        return
    view = Tmux(folder, "cat %s | %s -" % (FEED, " ".join(COMMAND)))
    try:
        check("the view of a feed on standard input", view.shows("run 400 of 400"), view.screen())
        check("which has ended", view.shows("ended"), view.screen())
        view.keys("Left")
        check("takes its keys from the terminal", view.shows("run 399 of 400"), view.screen())
        view.keys("Escape")
        check("and ends on Esc, status 0", view.shows("status=0"), view.screen())
    finally:
        view.stop()


def main():
    global COMMAND, FEED, RUNLOG, PLAIN
    line = CommandLine(__doc__, positional=2)
    COMMAND, PLAIN = line.command, line.plain
    FEED, RUNLOG = (os.path.abspath(path) for path in line.positional)
    line.run([server_now_is_the_file, server_refusals, standard_input_and_pipes,
              every_rewrites_the_export, every_follows_a_growing_file,
              every_page_reloads_while_running, view_follows_a_stream, view_of_standard_input])


if __name__ == "__main__":
    main()
