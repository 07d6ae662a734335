"""What the tests that run the program and read its outputs back share: the failures they
count, the program run (under an emulator, for the Windows build) and a text's display
columns as a terminal counts them."""
import subprocess
import unicodedata

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAILED: " + message)
    return condition


def columns(text):
    """Display columns as a terminal counts them."""
    width = 0
    for char in text:
        if unicodedata.combining(char) or unicodedata.category(char) == "Cf":
            continue
        width += 2 if unicodedata.east_asian_width(char) in "WF" else 1
    return width


class Program:
    """The program, run with its arguments; `tolerated`: words of the lines its standard
    error may hold on success (a frozen feed's note of submissions without a judgement)."""

    def __init__(self, path, emulator, tolerated=()):
        self.emulated = bool(emulator)
        self.command = (emulator or []) + [path]
        self.tolerated = tolerated

    def run(self, *args, keys=None, cwd=None):
        done = subprocess.run(self.command + list(args), stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, cwd=cwd, timeout=120,
                              **({"input": keys} if keys is not None
                                 else {"stdin": subprocess.DEVNULL}))
        return done.returncode, done.stdout, done.stderr.decode("utf-8", "replace")

    def output(self, *args, keys=None, cwd=None):
        status, out, err = self.run(*args, keys=keys, cwd=cwd)
        lines = [line for line in err.splitlines()
                 if not any(words in line for words in self.tolerated)]
        check(status == 0 and not lines,
              "%s: status %d, stderr %r" % (" ".join(args), status, err))
        return out
