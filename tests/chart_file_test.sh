#!/usr/bin/env bash
# The chart's file written as careful tools write theirs, by the program itself: what stands
# at the path decides how (a regular file is replaced through a temporary file beside it, a
# named pipe or a device is written in place, a link is followed), the contest being read is
# never the output, a replaced file keeps its mode, and no temporary file outlives the write,
# not even when a signal ends the program in the middle of it.
#
#   tests/chart_file_test.sh PATH_TO_STANDINGS
set -uo pipefail
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

# shellcheck source=check_helpers.sh
source "$here/check_helpers.sh"
cp "$here/../examples/runlog.txt" runlog.txt
# Runs the program with a time limit: a hang fails instead of stopping the test.
run() {
  timeout 60 "$program" "$@" </dev/null >out.txt 2>err.txt
  ran_status=$?
}
is_chart() { head -c 5 "$1" | grep -q '^<?xml' && grep -q '</svg>' "$1"; }
no_temporary_files() { [ -z "$(find . -name '*.tmp' -print -quit)" ]; }

# A named pipe: its reader gets the chart, and it stays a pipe.
mkfifo pipe.svg
cat pipe.svg >from_pipe.svg &
reader=$!
run --history pipe.svg runlog.txt
wait "$reader"
check "a named pipe: status 0" test "$ran_status" -eq 0
check "a named pipe: its reader got the chart" is_chart from_pipe.svg
check "a named pipe stays a pipe" test -p pipe.svg

# A link to standard output, a pipe here: the chart comes out of the pipe.
timeout 60 "$program" --history /dev/stdout runlog.txt </dev/null 2>err.txt | cat >from_stdout.svg
check "/dev/stdout: status 0" test "${PIPESTATUS[0]}" -eq 0
check "/dev/stdout: the chart came through" is_chart from_stdout.svg

# A device stays a device, also for root, who could replace it.
run --history /dev/null runlog.txt
check "/dev/null: status 0" test "$ran_status" -eq 0
check "/dev/null stays a device" test -c /dev/null

# A link to a file: the file is replaced, the link stays.
mkdir charts && echo old >charts/real.svg && ln -s charts/real.svg linked.svg
run --history linked.svg runlog.txt
check "a link: status 0" test "$ran_status" -eq 0
check "a link stays a link" test -L linked.svg
check "a link: the file it names holds the chart" is_chart charts/real.svg

# The contest being read is never the output, however it is named; refused before anything
# is written, as a bad argument.
cp runlog.txt kept.txt
ln -s runlog.txt alias.txt
for output in runlog.txt ./runlog.txt alias.txt "$work/runlog.txt"; do
  run --history "$output" runlog.txt
  check "--history $output over the run log: status 2" test "$ran_status" -eq 2
  check "--history $output over the run log: said so" \
    grep -qx "standings: --history '$output' is the contest being read: give the chart another file" err.txt
  check "--history $output over the run log: the run log is untouched" cmp -s runlog.txt kept.txt
done
mkdir package && cp "$here/../examples/event-feed.ndjson" package/event-feed.ndjson
run --history package/event-feed.ndjson package
check "--history over a package's feed: status 2" test "$ran_status" -eq 2
check "--history over a package's feed: untouched" cmp -s package/event-feed.ndjson "$here/../examples/event-feed.ndjson"

# A replaced file keeps its mode; a file its owner may not write is refused (root too).
echo old >private.svg && chmod 600 private.svg
run --history private.svg runlog.txt
check "a 0600 chart: status 0" test "$ran_status" -eq 0
check "a 0600 chart stays 0600" test "$(stat -c %a private.svg)" = 600
check "a 0600 chart is replaced" is_chart private.svg
echo old >read-only.svg && chmod 444 read-only.svg
run --history read-only.svg runlog.txt
check "a read-only chart: status 1" test "$ran_status" -eq 1
check "a read-only chart: said so" grep -qx "standings: cannot write 'read-only.svg': Permission denied" err.txt
check "a read-only chart: untouched" test "$(cat read-only.svg)" = old

# Temporary files left by runs that were killed never block a write.
for i in $(seq 0 120); do echo stale >"left.svg.tmp$( [ "$i" -eq 0 ] || echo "$i")"; done
run --history left.svg runlog.txt
check "121 stale temporary files: status 0" test "$ran_status" -eq 0
check "121 stale temporary files: the chart is written" is_chart left.svg
rm -f left.svg.tmp*
check "no temporary file is left" no_temporary_files

# A signal that ends the program while the chart is being written (strace sends it as the
# written file is flushed to the disk) takes the temporary file with it; the chart is as it
# was. strace cannot trace under a sanitizer.
if command -v strace >/dev/null && strace -f -qq -o /dev/null "$program" --version >/dev/null 2>&1; then
  for signal in TERM HUP INT; do
    echo old >signalled.svg
    timeout 60 strace -f -qq -o /dev/null -e trace=fsync -e "inject=fsync:signal=$signal:when=1" \
      "$program" --history signalled.svg runlog.txt </dev/null >/dev/null 2>err.txt
    status=$?
    check "SIG$signal while writing: the program ended by it (status $status)" test "$status" -ne 0 -a "$status" -ne 124
    check "SIG$signal while writing: no temporary file is left" no_temporary_files
    check "SIG$signal while writing: the chart is as it was" test "$(cat signalled.svg)" = old
  done
else
  skip "signals while writing (no strace that can trace here)"
fi

echo "chart_file_test: $failures failed"
[ "$failures" -eq 0 ]
