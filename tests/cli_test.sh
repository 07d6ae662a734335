#!/usr/bin/env bash
# What the command line and the run log's file do that the end-to-end cases cannot hold: an
# unreadable file, a pipe named like the run log, a closed standard input, a contest too
# large for memory, help on standard output.
#
#   tests/cli_test.sh PATH_TO_STANDINGS
set -uo pipefail
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

# shellcheck source=check_helpers.sh
source "$here/check_helpers.sh"
# expect NAME STATUS [PATTERN]: the last run's exit status, and its standard error: one line
# that matches PATTERN, or nothing when no pattern is given.
expect() {
  local name=$1 status=$2 pattern=${3:-}
  if [ "$ran_status" -ne "$status" ]; then
    fail "$name: exit status $ran_status, expected $status"
  elif [ -z "$pattern" ] && [ -s err.txt ]; then
    fail "$name: unexpected standard error: $(cat err.txt)"
  elif [ -n "$pattern" ] && { [ "$(wc -l <err.txt)" -ne 1 ] || ! grep -Eq -- "$pattern" err.txt; }; then
    fail "$name: standard error is: $(cat err.txt)"
  else
    ok "$name"
  fi
}
# Every run is under a time limit, so that a hang fails instead of stopping the test.
run() {
  timeout 60 "$program" "$@" >"$work/out.txt" 2>"$work/err.txt"
  ran_status=$?
}

cat >runlog.txt <<'LOG'
x
c "d" "600" t
t>Cup<t
x
u "1" "Alpha"
</users>
x
p
</problems>
</languages>
x
r "1" "60" "OK" "1" "1" "" "0" "" "0"
</runs>
LOG

run -h </dev/null
expect "--help: usage on standard output" 0
grep -q '^Usage: standings \[OPTIONS\] \[RUNLOG\]' out.txt || fail "--help: no usage line"

# A pipe is read to its end like a file: a named one, and one the shell makes (<(...)).
mkdir fifo && mkfifo fifo/runlog.txt
cat runlog.txt >fifo/runlog.txt &
cd fifo && run --at end </dev/null
cd ..
expect "a named pipe as the run log" 0
grep -q 'Alpha' out.txt || fail "a named pipe: the contest was not read"
run --at end <(cat runlog.txt) </dev/null
expect "a pipe from the shell as the run log" 0
grep -q 'Alpha' out.txt || fail "<(...): the contest was not read"
# A pipe's format is told from the bytes it gives, which are then read with the rest: an
# event feed on standard input is a feed, and shows as the same file does (this one has a
# submission without a judgement, which the end tells).
if [ -f "$here/e2e/feeds/package/event-feed.ndjson" ]; then
  feed=$here/e2e/feeds/package/event-feed.ndjson
  run --format table "$feed" </dev/null
  cp out.txt from-file.txt
  timeout 60 "$program" --format table /dev/stdin <"$feed" >out.txt 2>err.txt
  ran_status=$?
  expect "an event feed on standard input" 0 "^standings: warning: /dev/stdin: 1 submission has no judgement$"
  cmp -s out.txt from-file.txt || fail "an event feed on standard input: not as from the file"
  cat "$feed" | timeout 60 "$program" --format table /dev/stdin >out.txt 2>err.txt
  ran_status=$?
  expect "an event feed through a pipe" 0 "^standings: warning: /dev/stdin: 1 submission has no judgement$"
  cmp -s out.txt from-file.txt || fail "an event feed through a pipe: not as from the file"
  run --format table <(cat "$feed") </dev/null
  expect "an event feed from the shell's pipe" 0 "^standings: warning: /dev/fd/[0-9]+: 1 submission has no judgement$"
  cmp -s out.txt from-file.txt || fail "<(cat feed): not as from the file"
fi
# A device is refused at once, not read: some never end.
run /dev/zero </dev/null
expect "a device as the run log" 2 "^standings: cannot read '/dev/zero': not a regular file or a pipe$"
[ -s out.txt ] && fail "a device: something was drawn"

# Root reads every file: as root, the check runs as the unprivileged user nobody.
cp runlog.txt unreadable.txt && chmod 000 unreadable.txt
as_user=()
unprivileged=$program
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
  # A copy of the program where that user can run it, whatever the folders above the build.
  chmod 755 "$work"
  cp "$program" "$work/standings" && chmod 755 "$work/standings"
  unprivileged=$work/standings
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
if [ "$(id -u)" -ne 0 ] || [ ${#as_user[@]} -ne 0 ]; then
  "${as_user[@]}" timeout 60 "$unprivileged" unreadable.txt </dev/null >"$work/out.txt" 2>"$work/err.txt"
  ran_status=$?
  expect "an unreadable run log" 2 "^standings: cannot read 'unreadable.txt': Permission denied$"
else
  echo "skip: an unreadable run log (root reads every file, and there is no setpriv)"
fi

# An argument is echoed escaped: a line feed in it leaves the message one line, and neither a
# bidirectional control nor a byte that is no UTF-8 reaches the terminal as it is.
run --runs $'1\n2' </dev/null
expect "a line feed in a bad value" 2 "^standings: bad count '1\\\\n2' for '--runs': give a whole number"
run runlog.txt $'x\n\xe2\x80\xae\xff.txt' </dev/null
expect "a line feed, U+202E and a stray byte in a second file name" 2 \
  "^standings: unexpected argument 'x\\\\n\\\\u202e\\\\xff\\.txt': only one run log can be read"
run $'--at=\r\n' </dev/null
expect "a carriage return and a line feed in an option's value" 2 "^standings: bad time '\\\\r\\\\n' for '--at'"

# With standard input closed, the run log must not be opened in its place and read as keys:
# the replay sees the end of its input at once and shows one screen.
run <&-
expect "closed standard input: one screen, no keys" 0
[ "$(grep -c 'Author' out.txt)" -eq 1 ] || fail "closed standard input: $(grep -c Author out.txt) screens"

# 32768 teams and 16384 problem lines: 2^29 cells from a file of 600 kB, more than the
# 4 GiB the program allows itself at most. Refused before the memory is taken.
{
  printf 'x\nc "d" "18000" t\nt>Bomb<t\nx\n'
  awk 'BEGIN { for (i = 0; i < 32768; ++i) printf "u \"%d\" \"T%d\"\n", i, i }'
  printf '</users>\nx\n'
  awk 'BEGIN { for (i = 0; i < 16384; ++i) print "p" }'
  printf '</problems>\n</languages>\nx\n</runs>\n'
} >bomb.txt
if [ -x /usr/bin/time ]; then
  /usr/bin/time -f '%M' -o rss.txt timeout 60 "$program" bomb.txt </dev/null >out.txt 2>err.txt
else
  timeout 60 "$program" bomb.txt </dev/null >out.txt 2>err.txt
fi
ran_status=$?
expect "a contest too large for memory" 1 '^standings: bomb.txt: the contest would need more memory than the [0-9.]+ GiB allowed \(cells\)$'
if [ -s rss.txt ] && [ "$(tail -n 1 rss.txt)" -gt 100000 ]; then
  fail "a contest too large for memory: it took $(tail -n 1 rss.txt) KiB before refusing"
fi
[ -s out.txt ] && fail "a contest too large for memory: something was drawn"

# What is drawn counts too: a title of 64 MiB is held in a few copies on its way to the
# screen. Under a limit on the address space the budget refuses it before anything is drawn,
# with one line and status 1, never a crash (prlimit; not under a sanitizer, whose shadow
# memory needs more address space than any such limit).
awk 'BEGIN { printf "x\nc \"d\" \"600\" t\nt>"; for (i = 0; i < 65536; ++i) printf "%01024d", 0;
             printf "<t\nx\nu \"1\" \"Alpha\"\n</users>\nx\np\n</problems>\n</languages>\nx\n</runs>\n" }' >title.txt
limit=$((700 << 20))
if command -v prlimit >/dev/null && prlimit --as=$limit "$program" --version >/dev/null 2>&1; then
  prlimit --as=$limit timeout 60 "$program" --at end title.txt </dev/null >out.txt 2>err.txt
  ran_status=$?
  expect "a huge title under a memory limit" 1 \
    '^standings: title.txt: the contest would need more memory than the 350 MiB allowed \(the screen\)$'
else
  echo "skip: a huge title under a memory limit (no prlimit, or a sanitizer build)"
fi

# A read that fails is no end of the file: the run log cannot be read, whatever came before.
# strace fails a read of the run log after the first (it cannot trace under a sanitizer).
if command -v strace >/dev/null &&
  strace -f -qq -o /dev/null "$program" --version >/dev/null 2>&1; then
  timeout 60 strace -f -qq -o /dev/null -P "$(pwd -P)/runlog.txt" -e trace=read \
    -e inject=read:error=EIO:when=2+ "$program" --at end runlog.txt </dev/null >out.txt 2>err.txt
  ran_status=$?
  expect "a read that fails" 2 "^standings: cannot read 'runlog.txt': Input/output error$"
  [ -s out.txt ] && fail "a read that fails: something was drawn"
else
  echo "skip: a read that fails (no strace that can trace here)"
fi

# Where a run log cut short stops is counted as it is read, not by reading the path again:
# through a pipe there is nothing to read again.
head -n 12 runlog.txt >cut.txt
printf 'r "2" "90" "WA" "1" "1" "" "0" "" "3"\n' >>cut.txt
run --at end <(cat cut.txt) </dev/null
expect "a run log cut short, through a pipe" 0 \
  "^standings: warning: /dev/fd/[0-9]+: reading stopped at line 14; read 1 teams, 1 problems, 2 runs$"

# Text that is no run log at all stops before the runs: refused, not shown as a table.
printf '# A README\n\nNothing here is a contest.\n' >readme.md
run readme.md </dev/null
expect "not a run log" 2 "^standings: readme.md: not a run log: reading stopped at line 4, in the header$"
[ -s out.txt ] && fail "not a run log: something was drawn"

echo "cli_test: $failures failed"
[ "$failures" -eq 0 ]
