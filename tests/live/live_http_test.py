#!/usr/bin/env python3
"""The contest server source against a contest server of the test's own (contest_server.py),
through source_cat.

Usage: live_http_test.py SOURCE_CAT [--emulator PROGRAM...] [--plain] [CASE...]

--emulator runs source_cat under it (Wine for the Windows build); --plain leaves out what
needs more than plain HTTP on 127.0.0.1 (TLS, the openssl command, /proc).
"""
import os
import socket
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from contest_server import ContestServer  # noqa: E402
from live_helpers import (Cat, CommandLine, PATIENCE, after_last_start_over, check, clean_environment,  # noqa: E402
                          data_lines, markers, touch)

COMMAND = []
PLAIN = False
EMULATED = False
FAST = ["--retry-ms", "50", "--longest-retry-ms", "400"]


def feed(count, style="token"):
    """`count` events: with a token each (2022-07), an event id and op (2020-03), or neither."""
    lines = []
    for i in range(1, count + 1):
        if style == "token":
            lines.append('{"type":"submissions","id":"s%d","data":{"id":"s%d","team_id":"1"},"token":"t%d"}\n' % (i, i, i))
        elif style == "id":
            lines.append('{"id":"e%d","type":"submissions","op":"create","data":{"id":"s%d"}}\n' % (i, i))
        else:
            lines.append('{"type":"submissions","id":"s%d","data":{"id":"s%d"}}\n' % (i, i))
    return [line.encode() for line in lines]


def cat(arguments, password=None):
    env = clean_environment(**({"STANDINGS_PASSWORD": password} if password is not None else {}))
    return Cat(COMMAND, arguments, env=env)


def without_blank(lines):
    return [line for line in lines if line.strip()]


def whole_feed(lines):
    return lambda out: without_blank(data_lines(after_last_start_over(out))) == lines


def closed_port():
    """A port of 127.0.0.1 that nothing listens on."""
    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    return port


# ---- Start: what the server has, and every way the first connection can fail ------------

def once_with_password(folder):
    lines = feed(30)
    server = ContestServer(lines, user="jury", password="s3cret")
    try:
        for address in (server.url, server.url + "/", server.url + "/event-feed"):
            c = cat(["--once", "--user", "jury", address], password="s3cret")
            status = c.finish()
            check("stream=false from %s: exit 0" % address[len(server.base):], status == 0, c.err)
            check("... every line, in order, once", data_lines(c.out) == lines, c.text()[-400:])
            check("... connecting, live, ended", markers(c.out) ==
                  ["status: connecting", "status: live", "status: ended", "end"], str(markers(c.out)))
        check("the feed asked for without a stream",
              all(path.endswith("/api/contests/demo/event-feed?stream=false") for path in server.requests),
              str(server.requests))
    finally:
        server.stop()


def start_errors(folder):
    server = ContestServer(feed(3), user="jury", password="s3cret")
    nowhere = "http://127.0.0.1:%d/api/contests/demo" % closed_port()
    try:
        cases = [
            ("a wrong password", ["--user", "jury", server.url], "wrong",
             server.url + ": wrong user or password"),
            ("no user", [server.url], None, server.url + ": wrong user or password"),
            ("another contest", ["--user", "jury", server.base + "/api/contests/other"], "s3cret",
             server.base + "/api/contests/other: no such contest (404)"),
            ("nothing listening", [nowhere], None, nowhere + ": cannot connect: Connection refused"),
            ("a password in the address",
             ["http://jury:hidden@127.0.0.1:%d/api/contests/demo" % server.port], None,
             "http://127.0.0.1:%d/api/contests/demo: a user or password in the address" % server.port),
        ]
        for what, arguments, password, expected in cases:
            c = cat(arguments, password=password)
            status = c.finish()
            errors = [line for line in c.err.splitlines() if line.strip()]
            check(what + ": exit 2", status == 2, c.err)
            check(what + ": one line saying so", len(errors) == 1 and expected in errors[0], c.err)
            check(what + ": nothing handed on", data_lines(c.out) == [], c.text())
            check(what + ": the password nowhere", "s3cret" not in c.text() + c.err and
                  "hidden" not in c.text() + c.err)
        # An answer that is no HTTP at all.
        server.plan.append({"garbage": True})
        c = cat(["--user", "jury", server.url], password="s3cret")
        status = c.finish()
        check("bytes that are no HTTP answer: exit 2, one line",
              status == 2 and len(c.err.strip().splitlines()) == 1 and server.url in c.err, c.err)
        server.plan.append({"status": 500})
        c = cat(["--user", "jury", server.url], password="s3cret")
        check("a 500 at the start: exit 2", c.finish() == 2 and "answered 500" in c.err, c.err)
    finally:
        server.stop()


def unresolvable_name(folder):
    # A label of more than 63 bytes: the resolver refuses the name without asking any server.
    name = "x" * 70 + ".invalid"
    c = cat(["http://%s/api/contests/demo" % name])
    status = c.finish()
    check("a name that does not resolve: exit 2, one line",
          status == 2 and len(c.err.strip().splitlines()) == 1 and "cannot connect" in c.err, c.err)


# ---- Following: keep-alives, appended events, stop ---------------------------------------

def slow_stream(folder):
    lines = feed(12)
    server = ContestServer(lines, keepalive=0.05, delay=0.03)
    stop = os.path.join(folder, "stop")
    try:
        c = cat(["--stop-file", stop, server.url])
        check("a slow stream: every line as it comes", c.wait_for(whole_feed(lines)), c.text()[-400:])
        check("keep-alive newlines handed on as blank lines",
              c.wait_for(lambda out: b"\n\n" in out), c.text()[-200:])
        more = feed(14)[12:]
        server.append(*more)
        check("events appended later come too", c.wait_for(whole_feed(lines + more)), c.text()[-400:])
        touch(stop)
        status = c.finish()
        check("a stop from another thread ends a waiting read: exit 0, end",
              status == 0 and markers(c.out)[-1] == "end", c.text()[-200:])
        check("no line handed on twice, none cut", without_blank(data_lines(c.out)) == lines + more)
        check("the feed followed", server.requests[0].endswith("event-feed?stream=true"), str(server.requests))
    finally:
        server.stop()


def stop_after_end_of_updates(folder):
    lines = feed(5) + [b'{"type":"state","id":null,"data":{"end_of_updates":"2026-01-01T00:00:00Z"},"token":"t6"}\n']
    server = ContestServer(lines)
    try:
        c = cat(["--stop-after", "end_of_updates", server.url])
        status = c.finish()
        check("a consumer that stops at end_of_updates ends: exit 0",
              status == 0 and data_lines(c.out) == lines, c.text()[-300:])
    finally:
        server.stop()


# ---- Cuts and resuming --------------------------------------------------------------------

def resume(folder, style, parameter):
    lines = feed(20, style)
    server = ContestServer(lines)
    server.plan.append({"cut_after": 5})
    stop = os.path.join(folder, "stop")
    try:
        c = cat(FAST + ["--stop-file", stop, server.url])
        check("cut mid-line (%s): every line once, in order" % style, c.wait_for(whole_feed(lines)),
              c.text()[-600:])
        touch(stop)
        c.finish()
        check("... and no start over", b"@@ start over" not in c.out)
        check("... reconnecting (try 1) told", "status: reconnecting (try 1)" in markers(c.out),
              str(markers(c.out)))
        expected = ("since_token=t5" if style == "token" else "since_id=e5")
        check("... resumed with " + expected,
              len(server.requests) >= 2 and server.requests[1].endswith("stream=true&" + expected),
              str(server.requests))
    finally:
        server.stop()


def resume_by_token(folder):
    resume(folder, "token", "since_token")


def resume_by_id(folder):
    resume(folder, "id", "since_id")


def unknown_token_reads_again(folder):
    lines = feed(20)
    server = ContestServer(lines)
    server.plan.append({"cut_after": 5})
    server.forget_tokens = True
    stop = os.path.join(folder, "stop")
    try:
        c = cat(FAST + ["--stop-file", stop, server.url])
        check("400 on the token: the whole feed read anew",
              c.wait_for(lambda out: b"@@ start over" in out and whole_feed(lines)(out)), c.text()[-600:])
        touch(stop)
        c.finish()
        before = data_lines(c.out[:c.out.index(b"@@ start over")])
        check("... after the five lines taken", without_blank(before) == lines[:5], str(before))
        check("... with a note", any("read again from its start" in m for m in markers(c.out)),
              str(markers(c.out)))
        check("... asked for without a token",
              server.requests[-1].endswith("event-feed?stream=true"), str(server.requests))
    finally:
        server.stop()


def no_token_reads_again(folder):
    lines = feed(10, style="none")
    server = ContestServer(lines)
    server.plan.append({"cut_after": 4})
    stop = os.path.join(folder, "stop")
    try:
        c = cat(FAST + ["--stop-file", stop, server.url])
        check("a feed without tokens, cut: read again from its start",
              c.wait_for(lambda out: b"@@ start over" in out and whole_feed(lines)(out)), c.text()[-600:])
        touch(stop)
        c.finish()
    finally:
        server.stop()


def dead_link(folder):
    lines = feed(10)
    server = ContestServer(lines)
    server.plan.append({"silent_after": 4})
    stop = os.path.join(folder, "stop")
    try:
        c = cat(FAST + ["--dead-link-ms", "1500", "--stop-file", stop, server.url])
        check("no byte for the dead-link time: resumed after the last line",
              c.wait_for(whole_feed(lines)), c.text()[-600:])
        touch(stop)
        c.finish()
        check("... told", any("no answer for 2 seconds" in m for m in markers(c.out)), str(markers(c.out)))
        # Every line once (above): the lines up to the token came on the first connection.
        last = server.requests[1].rsplit("since_token=", 1)[-1] if len(server.requests) > 1 else ""
        check("... resumed with a token of the first connection's (%s)" % last,
              last in ("t1", "t2", "t3", "t4"), str(server.requests))
        if not EMULATED:
            # Wine's WinHTTP holds a chunk back until the next one's size has come.
            check("... after every line sent before the silence", last == "t4")
    finally:
        server.stop()


def retries_back_off(folder):
    lines = feed(8)
    server = ContestServer(lines)
    server.plan.extend([{"cut_after": 3}, {"status": 503}, {"status": 503}, {"status": 503}])
    stop = os.path.join(folder, "stop")
    try:
        c = cat(FAST + ["--stop-file", stop, server.url])
        check("failures after the first answer are tried again until one works",
              c.wait_for(whole_feed(lines)), c.text()[-600:])
        touch(stop)
        c.finish()
        statuses = [m for m in markers(c.out) if m.startswith("status: ")]
        check("... counting the tries",
              statuses[:6] == ["status: connecting", "status: live", "status: reconnecting (try 1)",
                               "status: reconnecting (try 2)", "status: reconnecting (try 3)",
                               "status: reconnecting (try 4)"], str(statuses))
        check("... then live again", statuses[6:7] == ["status: live"], str(statuses))
        notes = [m for m in markers(c.out) if m.startswith("note: ")]
        check("... each failure told once while it repeats",
              len(notes) == 2 and notes[1] == "note: %s: the server answered 503; trying again" % server.url,
              str(notes))
    finally:
        server.stop()


def stop_while_waiting_to_retry(folder):
    server = ContestServer(feed(4))
    server.plan.extend([{"cut_after": 2}] + [{"status": 503}] * 10)
    stop = os.path.join(folder, "stop")
    try:
        c = cat(["--retry-ms", "600000", "--stop-file", stop, server.url])
        check("waiting ten minutes to try again", c.wait_for(b"reconnecting (try 1)"), c.text())
        touch(stop)
        check("... a stop ends the wait: exit 0", c.finish() == 0 and markers(c.out)[-1] == "end", c.text())
    finally:
        server.stop()


# ---- Damaged feeds ------------------------------------------------------------------------

def garbage_and_long_lines(folder):
    long_line = b'{"type":"teams","data":"' + b"y" * (3 << 20) + b'"}\n'
    lines = feed(3) + [b"not json at all\n", b"\x00\xff\xfe binary\n", long_line] + feed(5)[3:]
    server = ContestServer(lines)
    try:
        c = cat(["--once", "--longest-line", str(1 << 20), server.url])
        check("a damaged feed: read to its end, exit 0", c.finish() == 0, c.err)
        expected = lines[:5] + [b"\n"] + lines[6:]
        check("... lines that are no JSON handed on as they are, the overlong one as its line feed",
              data_lines(c.out) == expected, repr(data_lines(c.out))[:300])
        check("... the overlong line told",
              any("1 line longer than 1048576 bytes passed over" in m for m in markers(c.out)),
              str(markers(c.out)))
    finally:
        server.stop()


def peak_memory_kib(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return None


def never_ending_line(folder):
    server = ContestServer(feed(2))
    server.plan.append({"never_ending": 96 << 20})
    stop = os.path.join(folder, "stop")
    try:
        c = cat(["--longest-line", str(1 << 20), "--stop-file", stop, server.url])
        check("a line that never ends is passed over", c.wait_for(b"longer than 1048576 bytes"), c.text()[-300:])
        # The whole line sent: what the program holds stays far below it.
        check("... all of it sent", server.held.wait(PATIENCE))
        peak = peak_memory_kib(c.process.pid)
        touch(stop)
        c.finish()
        check("... and not held: peak memory %s KiB, far below the 96 MiB sent" % peak,
              peak is not None and peak < 48 * 1024)
    finally:
        server.stop()


# ---- TLS -------------------------------------------------------------------------------------

def openssl(*arguments, folder):
    subprocess.run(["openssl"] + list(arguments), cwd=folder, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_certificates(folder):
    """A certificate authority of the test's own, and a certificate it signed for 127.0.0.1."""
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.pem",
            "-days", "2", "-subj", "/CN=Test contest authority", folder=folder)
    openssl("req", "-newkey", "rsa:2048", "-nodes", "-keyout", "server.key", "-out", "server.csr",
            "-subj", "/CN=127.0.0.1", folder=folder)
    with open(os.path.join(folder, "san.cnf"), "w") as f:
        f.write("subjectAltName=IP:127.0.0.1\n")
    openssl("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
            "-out", "server.pem", "-days", "2", "-extfile", "san.cnf", folder=folder)
    return [os.path.join(folder, name) for name in ("ca.pem", "server.pem", "server.key")]


def tls(folder):
    ca, certificate, key = make_certificates(folder)
    lines = feed(6)
    server = ContestServer(lines, user="jury", password="s3cret", tls=(certificate, key))
    try:
        c = cat(["--once", "--user", "jury", "--cacert", ca, server.url], password="s3cret")
        check("https with the contest's own authority (--cacert): exit 0, every line",
              c.finish() == 0 and data_lines(c.out) == lines, c.err + c.text()[-300:])
        c = cat(["--once", "--user", "jury", server.url], password="s3cret")
        status = c.finish()
        check("the same server without --cacert: exit 2, certificate not trusted",
              status == 2 and server.url + ": certificate not trusted: " in c.err and
              len(c.err.strip().splitlines()) == 1, c.err)
        missing = os.path.join(folder, "missing.pem")
        c = cat(["--once", "--cacert", missing, server.url])
        check("--cacert of a missing file: exit 2, cannot read it",
              c.finish() == 2 and "cannot read '%s': " % missing in c.err, c.err)
        c = cat(["--once", "--user", "jury", server.url.replace("https:", "http:")], password="s3cret")
        check("http:// to a server that speaks TLS: exit 2, one line",
              c.finish() == 2 and len(c.err.strip().splitlines()) == 1, c.err)
    finally:
        server.stop()


CASES = [once_with_password, start_errors, slow_stream, stop_after_end_of_updates, resume_by_token,
         resume_by_id, unknown_token_reads_again, no_token_reads_again, dead_link, retries_back_off,
         stop_while_waiting_to_retry, garbage_and_long_lines]
NATIVE_ONLY = [unresolvable_name, never_ending_line, tls]


def main():
    global COMMAND, PLAIN, EMULATED
    line = CommandLine(__doc__)
    COMMAND, PLAIN, EMULATED = line.command, line.plain, bool(line.emulator)
    line.run(CASES, NATIVE_ONLY)


if __name__ == "__main__":
    main()
