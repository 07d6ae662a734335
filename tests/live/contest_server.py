#!/usr/bin/env python3
"""A contest server of the tests' own: the contest API's event feed over HTTP or HTTPS, on
127.0.0.1 and a port the system picks, from Python's standard library alone.

In a test:

    server = ContestServer(lines, user="jury", password="secret")   # started
    ... server.url ... server.append(line) ... server.plan.append({"cut_after": 3}) ...
    server.stop()

`lines` are the feed's lines (bytes or str, each with or without its line feed). The feed is
served at /api/contests/CONTEST/event-feed (CONTEST is "demo" unless told): with
`stream=false` what it holds now, with a Content-Length; with `stream=true` (the default)
that and every line appended later, in chunks, with a keep-alive newline after every
`keepalive` seconds of quiet, until stop(). `since_token=T` and `since_id=I` start after the
line whose token (or 2020-03 event id) it is; an unknown one is answered 400. With a user
set, a request without that user and password is answered 401; another contest 404.

`plan` holds what the next connections do instead, one entry each, in order:
    {"cut_after": K}     K lines, then half of the next, then the connection is cut
    {"silent_after": K}  K lines, then nothing at all: not a byte, not a keep-alive
    {"never_ending": N}  a line of N bytes that never ends, then nothing
    {"garbage": True}    bytes that are no HTTP answer instead of one
    {"status": S}        the answer S, with a JSON body as the API words errors

Standalone, for the bench and by hand: `contest_server.py FEED [--port N]` serves the file
FEED (stream=false sends it with sendfile) and prints its address.
"""
import http.server
import json
import os
import socket
import ssl
import sys
import threading
import time
import base64
from urllib.parse import urlparse, parse_qs


def _as_line(line):
    if isinstance(line, str):
        line = line.encode("utf-8")
    return line if line.endswith(b"\n") else line + b"\n"


def _resume_key(line):
    """(token, event id) of a line, each None when it has none."""
    try:
        event = json.loads(line)
    except ValueError:
        return None, None
    if not isinstance(event, dict):
        return None, None
    token = event.get("token")
    event_id = event.get("id") if "op" in event else None
    return (None if token is None else str(token)), (None if event_id is None else str(event_id))


class ContestServer:
    def __init__(self, lines=(), user=None, password=None, contest="demo", keepalive=0.2,
                 delay=0.0, tls=None, feed_file=None, port=0):
        """`tls`: (certificate file, key file) to serve HTTPS. `feed_file`: a file served as
        the feed (stream=false only), in place of `lines`. `delay`: seconds between the lines
        of a stream."""
        self.lines = [_as_line(line) for line in lines]
        self.user, self.password, self.contest = user, password, contest
        self.keepalive, self.delay = keepalive, delay
        self.feed_file = feed_file
        self.plan = []
        self.requests = []          # the path and query of every request, in order
        self.forget_tokens = False  # every since_token and since_id is unknown: 400
        self.held = threading.Event()  # a connection sends nothing more (silent_after, never_ending)
        self.cond = threading.Condition()
        self.closing = False
        self.connections = []
        handler = type("Handler", (_Handler,), {"server_state": self})
        self.httpd = _Server(("127.0.0.1", port), handler)
        self.httpd.daemon_threads = True
        if tls is not None:
            context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            context.load_cert_chain(tls[0], tls[1])
            self.httpd.socket = context.wrap_socket(self.httpd.socket, server_side=True)
        self.port = self.httpd.server_address[1]
        scheme = "https" if tls is not None else "http"
        self.base = "%s://127.0.0.1:%d" % (scheme, self.port)
        self.url = "%s/api/contests/%s" % (self.base, contest)
        self.thread = threading.Thread(target=self.httpd.serve_forever, kwargs={"poll_interval": 0.05})
        self.thread.daemon = True
        self.thread.start()

    def append(self, *lines):
        with self.cond:
            self.lines.extend(_as_line(line) for line in lines)
            self.cond.notify_all()

    def next_plan(self):
        with self.cond:
            return self.plan.pop(0) if self.plan else {}

    def stop(self):
        """Ends every stream and connection, and the server."""
        with self.cond:
            self.closing = True
            self.cond.notify_all()
        self.httpd.shutdown()
        self.httpd.server_close()
        with self.cond:
            for connection in self.connections:
                try:
                    connection.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass
        self.thread.join(10)


class _Server(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A client that went away, or a connection cut on purpose: nothing to report.
        if not isinstance(sys.exc_info()[1], (OSError, ssl.SSLError)):
            super().handle_error(request, client_address)


class _Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_state = None

    def log_message(self, format, *args):
        pass

    def setup(self):
        super().setup()
        with self.server_state.cond:
            self.server_state.connections.append(self.connection)

    def _error(self, status, message, extra=()):
        body = json.dumps({"code": status, "message": message}).encode() + b"\n"
        self.send_response(status)
        for name, value in extra:
            self.send_header(name, value)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def _authorised(self):
        state = self.server_state
        if state.user is None:
            return True
        expected = base64.b64encode(("%s:%s" % (state.user, state.password)).encode()).decode()
        return self.headers.get("Authorization") == "Basic " + expected

    def do_GET(self):
        state = self.server_state
        state.requests.append(self.path)
        plan = state.next_plan()
        if plan.get("garbage"):
            self.wfile.write(b"this is no answer of a web server\r\n\r\n")
            self.close_connection = True
            return
        if "status" in plan:
            self._error(plan["status"], "planned")
            return
        url = urlparse(self.path)
        query = parse_qs(url.query)
        if url.path.rstrip("/") != "/api/contests/%s/event-feed" % state.contest:
            self._error(404, "no such contest")
            return
        if not self._authorised():
            self._error(401, "wrong user or password", [("WWW-Authenticate", 'Basic realm="contest"')])
            return
        stream = query.get("stream", ["true"])[0] != "false"
        if state.feed_file is not None:
            self._send_file(state.feed_file)
            return
        start = self._start(query)
        if start is None:
            self._error(400, "unknown token")
            return
        if not stream:
            with state.cond:
                body = b"".join(state.lines[start:])
            self.send_response(200)
            self.send_header("Content-Type", "application/x-ndjson")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        self._stream(start, plan)

    def _start(self, query):
        """The index of the first line to send; None for an unknown token or id."""
        state = self.server_state
        for name, index in (("since_token", 0), ("since_id", 1)):
            if name in query:
                if state.forget_tokens:
                    return None
                with state.cond:
                    for i, line in enumerate(state.lines):
                        if _resume_key(line)[index] == query[name][0]:
                            return i + 1
                return None
        return 0

    def _chunk(self, data):
        self.wfile.write(b"%x\r\n%s\r\n" % (len(data), data))
        self.wfile.flush()

    def _stream(self, start, plan):
        state = self.server_state
        self.send_response(200)
        self.send_header("Content-Type", "application/x-ndjson")
        self.send_header("Transfer-Encoding", "chunked")
        self.end_headers()
        self.wfile.flush()
        position, sent = start, 0
        if "never_ending" in plan:
            piece = b"x" * 65536
            left = plan["never_ending"]
            while left > 0 and not state.closing:
                self._chunk(piece[:left])
                left -= len(piece)
            self._hold()
            return
        while True:
            line, keepalive = None, False
            with state.cond:
                if state.closing:
                    break
                if position < len(state.lines):
                    line = state.lines[position]
                elif not state.cond.wait(state.keepalive):
                    keepalive = "silent_after" not in plan
            if line is None:
                if keepalive:
                    self._chunk(b"\n")
                continue
            if "cut_after" in plan and sent == plan["cut_after"]:
                # A chunk that says more than comes, half a line, and the connection cut.
                half = line[: max(1, len(line) // 2)]
                self.wfile.write(b"%x\r\n%s" % (len(line), half))
                self.wfile.flush()
                self._cut()
                return
            if "silent_after" in plan and sent == plan["silent_after"]:
                self._hold()
                return
            self._chunk(line)
            position += 1
            sent += 1
            if state.delay:
                time.sleep(state.delay)
        try:
            self.wfile.write(b"0\r\n\r\n")
        except OSError:
            pass
        self.close_connection = True

    def _hold(self):
        """Sends nothing more, until the server stops."""
        state = self.server_state
        state.held.set()
        with state.cond:
            while not state.closing:
                state.cond.wait(1)
        self._cut()

    def _cut(self):
        try:
            self.connection.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        self.close_connection = True

    def _send_file(self, path):
        size = os.path.getsize(path)
        self.send_response(200)
        self.send_header("Content-Type", "application/x-ndjson")
        self.send_header("Content-Length", str(size))
        self.end_headers()
        self.wfile.flush()
        with open(path, "rb") as feed:
            self.connection.sendfile(feed)


def main():
    import argparse
    parser = argparse.ArgumentParser(description="Serves an event feed file on 127.0.0.1.")
    parser.add_argument("feed")
    parser.add_argument("--port", type=int, default=0)
    args = parser.parse_args()
    server = ContestServer(feed_file=args.feed, port=args.port)
    print(server.url, flush=True)
    try:
        while True:
            time.sleep(3600)
    except KeyboardInterrupt:
        server.stop()


if __name__ == "__main__":
    main()
