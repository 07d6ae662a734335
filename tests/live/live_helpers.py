"""What the live tests share: source_cat run and watched, the cases run and counted.

source_cat (tests/live/source_cat.cpp) writes the bytes a source hands on and, on lines of
their own, `@@ ...` for what else happened. Cat runs it and gathers its output on a thread;
wait_for() waits for a condition on it with a generous limit, never a fixed time.
"""
import os
import subprocess
import sys
import tempfile
import threading
import time

# Long enough for a loaded machine, or Wine starting; a test that passes takes a fraction.
PATIENCE = 60

_failures = []


def check(what, condition, detail=""):
    print(("ok:   " if condition else "FAIL: ") + what, flush=True)
    if not condition:
        _failures.append(what)
        if detail:
            print("      " + detail.replace("\n", "\n      "), flush=True)
    return condition


def run_cases(cases, selected=None):
    """Runs each case (a function of a fresh temporary folder); exits 1 if any check failed."""
    for case in cases:
        if selected is not None and case.__name__ not in selected:
            continue
        print("--- " + case.__name__, flush=True)
        with tempfile.TemporaryDirectory() as folder:
            try:
                case(folder)
            except Exception as error:  # a case that breaks is a failure, the others still run
                import traceback
                traceback.print_exc()
                check(case.__name__ + " ran to its end", False, repr(error))
    print("%d failure(s)" % len(_failures), flush=True)
    sys.exit(1 if _failures else 0)


class CommandLine:
    """A live test's arguments: PROGRAM, then `positional` more, then the cases to run (all
    when none is named), `--emulator COMMAND...` (Wine for the Windows build) and `--plain`
    (no FIFO, terminal or TLS: what the emulator cannot give)."""

    def __init__(self, doc, positional=0):
        arguments = sys.argv[1:]
        if len(arguments) < 1 + positional:
            print(doc)
            sys.exit(2)
        program = arguments.pop(0)
        self.positional = [arguments.pop(0) for _ in range(positional)]
        self.emulator, self.selected, self.plain = [], [], False
        while arguments:
            argument = arguments.pop(0)
            if argument == "--emulator":
                while arguments and not arguments[0].startswith("--"):
                    self.emulator.append(arguments.pop(0))
            elif argument == "--plain":
                self.plain = True
            else:
                self.selected.append(argument)
        self.command = self.emulator + [program]

    def run(self, cases, native_only=()):
        """Runs the cases chosen, those that need no emulator's limits only where it has none."""
        run_cases(list(cases) + ([] if self.plain else list(native_only)), self.selected or None)


def clean_environment(**extra):
    """The environment without proxies (the tests talk to 127.0.0.1 alone), with `extra`."""
    env = {name: value for name, value in os.environ.items()
           if name.lower() not in ("http_proxy", "https_proxy", "all_proxy", "no_proxy")
           and name != "STANDINGS_PASSWORD"}
    env.update(extra)
    return env


class Cat:
    """source_cat with `arguments`, running; its output gathered as it comes."""

    def __init__(self, command, arguments, env=None, stdin=subprocess.DEVNULL):
        self.process = subprocess.Popen(list(command) + list(arguments), stdin=stdin,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                        env=env if env is not None else clean_environment())
        self._out = bytearray()
        self._err = bytearray()
        self._changed = threading.Condition()
        self._readers = [threading.Thread(target=self._gather, args=(self.process.stdout, self._out)),
                         threading.Thread(target=self._gather, args=(self.process.stderr, self._err))]
        for reader in self._readers:
            reader.daemon = True
            reader.start()

    def _gather(self, stream, into):
        while True:
            chunk = stream.read1(65536) if hasattr(stream, "read1") else stream.read(65536)
            with self._changed:
                if not chunk:
                    self._changed.notify_all()
                    return
                into.extend(chunk)
                self._changed.notify_all()

    @property
    def out(self):
        with self._changed:
            # Under Wine standard output is in text mode: CR LF for every line feed.
            return bytes(self._out).replace(b"\r\n", b"\n")

    @property
    def err(self):
        with self._changed:
            return bytes(self._err).replace(b"\r\n", b"\n").decode("utf-8", "replace")

    def text(self):
        return self.out.decode("utf-8", "replace")

    def wait_for(self, condition, seconds=PATIENCE):
        """Waits until condition(output bytes) holds, or the limit passes, or the program
        has ended and its output with it; returns whether it holds."""
        if isinstance(condition, (bytes, str)):
            needle = condition.encode() if isinstance(condition, str) else condition
            condition = lambda out: needle in out  # noqa: E731
        deadline = time.monotonic() + seconds
        with self._changed:
            while True:
                out = bytes(self._out).replace(b"\r\n", b"\n")
                if condition(out):
                    return True
                ended = self.process.poll() is not None and not any(r.is_alive() for r in self._readers)
                left = deadline - time.monotonic()
                if ended or left <= 0:
                    return False
                self._changed.wait(min(left, 0.5))

    def finish(self, seconds=PATIENCE):
        """Waits for the program to end: its exit status, None if it did not end in time
        (then it is killed)."""
        try:
            status = self.process.wait(seconds)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            status = None
        for reader in self._readers:
            reader.join(PATIENCE)
        return status


def data_lines(out):
    """The lines a source handed on, without source_cat's @@ lines."""
    return [line + b"\n" for line in out.split(b"\n")[:-1] if not line.startswith(b"@@ ")]


def after_last_start_over(out):
    marker = b"@@ start over\n"
    return out[out.rindex(marker) + len(marker):] if marker in out else out


def markers(out):
    return [line[3:].decode("utf-8", "replace") for line in out.split(b"\n") if line.startswith(b"@@ ")]


def touch(path):
    with open(path, "w"):
        pass
