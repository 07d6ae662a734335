#!/usr/bin/env bash
# A standard output that cannot be written must end the program: a full device, a closed
# descriptor, or a pipe whose reader has gone away, without a crash and without waiting for
# more keys. The first two end with status 1 and a message (the screen was not shown); a
# reader that goes away is no fault: status 0 and nothing said, for every format alike.
#
#   tests/closed_output_test.sh PATH_TO_STANDINGS
#
# Exits 77 (skipped) where there is no /dev/full, e.g. on Windows.
set -uo pipefail
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
[ -c /dev/full ] || { echo "no /dev/full: skipped"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

# A contest whose one screen is far larger than a pipe's buffer, so that the writer is still
# writing when the reader leaves.
{
  printf 'x\nc "d" "18000" t\nt>Big<t\nx\n'
  awk 'BEGIN { for (i = 1; i <= 3000; ++i) printf "u \"%d\" \"Team %d\"\n", i, i }'
  printf '</users>\nx\n'
  awk 'BEGIN { for (p = 1; p <= 26; ++p) print "p" }'
  printf '</problems>\n</languages>\nx\n'
  awk 'BEGIN { for (i = 1; i <= 3000; ++i)
                 printf "r \"%d\" \"%d\" \"WA\" \"%d\" \"%d\" \"\" \"0\" \"\" \"1\"\n", i, i, i, i % 26 + 1 }'
  printf '</runs>\n'
} > runlog.txt

failures=0
expect_status() {
  local expected=$1 name=$2 status=$3
  if [ "$status" -eq "$expected" ]; then
    echo "ok: $name"
  else
    echo "FAILED: $name: status $status, expected $expected"
    failures=$((failures + 1))
  fi
}
# Every run is under a time limit, so that a hang fails the test (status 124) instead of
# stopping it; the limit is far above what a run takes, even in a sanitizer build.
limit=120

# A full disk is said, in one line.
expect_said() {
  if [ "$(cat said.txt)" != "standings: cannot write the screen: $1" ]; then
    echo "FAILED: $2: standard error is: $(cat said.txt)"
    failures=$((failures + 1))
  fi
}
timeout "$limit" "$program" < /dev/null > /dev/full 2> said.txt
expect_status 1 "full device, no keys" $?
expect_said "No space left on device" "full device, no keys"

yes M | timeout "$limit" "$program" > /dev/full 2> said.txt
expect_status 1 "full device, endless keys" "${PIPESTATUS[1]}"
expect_said "No space left on device" "full device, endless keys"

yes M | timeout "$limit" "$program" >&- 2> said.txt
expect_status 1 "closed descriptor, endless keys" "${PIPESTATUS[1]}"
expect_said "Bad file descriptor" "closed descriptor, endless keys"

# A reader that goes away is no fault to report.
: > stderr.txt
yes M | timeout "$limit" "$program" 2>> stderr.txt | head -c 2000000 > /dev/null
expect_status 0 "reader leaves after a few screens, endless keys" "${PIPESTATUS[1]}"

yes M | timeout "$limit" "$program" 2>> stderr.txt | head -n 1 > first_line.txt
expect_status 0 "reader leaves after one line, endless keys" "${PIPESTATUS[1]}"
if [ "$(cat first_line.txt)" != "" ]; then
  echo "FAILED: the first line of the screen should be empty"
  failures=$((failures + 1))
fi

# Every format the same when the reader takes ten bytes and goes: each writes far more than
# a pipe holds, so the reader is gone before the writing ends.
for format in screen table csv json html; do
  timeout "$limit" "$program" --format "$format" runlog.txt 2>> stderr.txt < /dev/null | head -c 10 > /dev/null
  expect_status 0 "--format $format, reader leaves after ten bytes" "${PIPESTATUS[0]}"
done

# Nothing is reported when the reader leaves, and a crash would have said something here.
if [ -s stderr.txt ]; then
  echo "FAILED: unexpected output on standard error:"
  cat stderr.txt
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ]
