#!/usr/bin/env bash
# What the program takes stays within the memory it allows itself, with the program run
# under a limit on its address space that it sees (half of it is its budget): a contest that
# would need more is refused with one line and status 1 before the memory is taken, and one
# that is read stays under the budget at its peak.
#
#   tests/memory_test.sh PATH_TO_STANDINGS
#
# Exits 77 (skipped) without prlimit or /usr/bin/time, or in a sanitizer build, whose shadow
# memory needs more address space than any such limit.
set -uo pipefail
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
# shellcheck source=check_helpers.sh
source "$here/check_helpers.sh"

if ! command -v prlimit >/dev/null || [ ! -x /usr/bin/time ] ||
  ! prlimit --as=$((512 << 20)) "$program" --version >/dev/null 2>&1; then
  echo "skipped: needs prlimit and /usr/bin/time, and no sanitizer"
  exit 77
fi

# run LIMIT_MIB ARGS...: the program under that limit; sets ran_status and peak_mib.
run() {
  local limit=$1
  shift
  prlimit --as=$((limit << 20)) /usr/bin/time -f '%M' -o rss.txt \
    timeout 120 "$program" "$@" </dev/null >out.txt 2>err.txt
  ran_status=$?
  peak_mib=$(($(tail -n 1 rss.txt) / 1024))
}
# within NAME BUDGET_MIB MESSAGE: either refused by the budget (status 1, MESSAGE the one line
# said) or read and shown, its peak under the budget.
within() {
  local name=$1 budget=$2 message=$3
  if [ "$ran_status" -eq 1 ] && [ "$(cat err.txt)" == "$message" ]; then
    ok "$name: refused at once (peak $peak_mib MiB): $message"
  elif [ "$ran_status" -eq 0 ] && [ "$peak_mib" -le "$budget" ]; then
    ok "$name: read, peak $peak_mib MiB within the $budget MiB allowed"
  else
    fail "$name: status $ran_status, peak $peak_mib MiB under a budget of $budget MiB: $(cat err.txt)"
  fi
}

# A feed of 1.5 MB naming 50,000 teams and 1,000 problems: 763 MiB of cells, which the
# standings take in full, are more than 512 MiB (a limit of 1 GiB). Counted at 9 bytes a
# cell it was read, and shown at a peak of 781 MiB.
{
  printf '{"type":"contest","id":"c","data":{"name":"Wide","duration":"5:00:00"}}\n'
  awk 'BEGIN { printf "{\"type\":\"problems\",\"id\":null,\"data\":[";
               for (i = 0; i < 1000; ++i) printf "%s{\"id\":\"p%d\"}", i ? "," : "", i; print "]}";
               printf "{\"type\":\"teams\",\"id\":null,\"data\":[";
               for (i = 0; i < 50000; ++i) printf "%s{\"id\":%d}", i ? "," : "", i; print "]}" }'
} >wide.ndjson
run 1024 --at end wide.ndjson
within "50,000 teams by 1,000 problems in a feed" 512 \
  "standings: wide.ndjson: the contest would need more memory than the 512 MiB allowed (cells)"
check "50,000 teams by 1,000 problems: refused, not shown" test "$ran_status" -eq 1

# A line of 24 MB holding an array of tiny objects: parsing it holds 22 bytes for each of its
# bytes, counted before it is taken (a limit of 1.25 GiB: 640 MiB). Counted at 24 bytes a
# byte and held twice over as its arrays grew, it peaked at 828 MiB.
{
  printf '{"type":"contest","id":"c","data":{"name":"Tiny","duration":"5:00:00"}}\n'
  printf '{"type":"problems","id":"p","data":{"id":"p","label":"P"}}\n'
  awk 'BEGIN { printf "{\"type\":\"teams\",\"id\":null,\"data\":[{\"id\":1}";
               for (i = 1; i < 2666666; ++i) printf ",{\"id\":1}"; print "]}" }'
} >tiny.ndjson
run 1280 --at end tiny.ndjson
within "a line of 24 MB of tiny objects" 640 \
  "standings: tiny.ndjson: the contest would need more memory than the 640 MiB allowed (the events of a part of the feed)"
# Half the limit: the same line is refused, with one line, before its events are made.
run 640 --at end tiny.ndjson
within "a line of 24 MB of tiny objects, half the room" 320 \
  "standings: tiny.ndjson: the contest would need more memory than the 320 MiB allowed (the events of a part of the feed)"
check "a line of 24 MB of tiny objects in 320 MiB: refused" test "$ran_status" -eq 1

# The chart's replay on top of the contest: 30,000 teams by 1,000 problems, which once took a
# count for each team and problem beside the standings' cells, uncounted, and peaked at 585
# MiB under 512 MiB.
{
  printf 'x\nc "d" "18000" t\nt>Chart<t\nx\n'
  awk 'BEGIN { for (i = 1; i <= 30000; ++i) printf "u \"%d\" \"Team %d\"\n", i, i }'
  printf '</users>\nx\n'
  awk 'BEGIN { for (i = 0; i < 1000; ++i) print "p" }'
  printf '</problems>\n</languages>\nx\n'
  awk 'BEGIN { for (i = 1; i <= 3000; ++i)
                 printf "r \"%d\" \"%d\" \"OK\" \"%d\" \"%d\" \"\" \"0\" \"\" \"1\"\n", i, 6 * i, i, i % 1000 + 1 }'
  printf '</runs>\n'
} >wide.txt
run 1024 --history wide.svg wide.txt
within "the chart of 30,000 teams by 1,000 problems" 512 \
  "standings: cannot write 'wide.svg': the contest would need more memory than the 512 MiB allowed (the chart's replay)"

# A million acceptances: the contest takes some 90 MiB as counted, its chart's replay 110
# MiB more, which a budget of 128 MiB (a limit of 256 MiB) counts and refuses, and one of
# 256 MiB holds.
{
  printf 'x\nc "d" "18000" t\nt>Chart<t\nx\n'
  awk 'BEGIN { for (i = 1; i <= 10000; ++i) printf "u \"%d\" \"Team %d\"\n", i, i }'
  printf '</users>\nx\n'
  awk 'BEGIN { for (i = 0; i < 100; ++i) print "p" }'
  printf '</problems>\n</languages>\nx\n'
  awk 'BEGIN { for (i = 0; i < 1000000; ++i)
                 printf "r \"%d\" \"%d\" \"OK\" \"%d\" \"%d\" \"\" \"0\" \"\" \"1\"\n",
                        i, i % 18000, i % 10000 + 1, int(i / 10000) + 1 }'
  printf '</runs>\n'
} >accepted.txt
run 256 --history accepted.svg accepted.txt
within "the chart of a million acceptances in 128 MiB" 128 \
  "standings: cannot write 'accepted.svg': the contest would need more memory than the 128 MiB allowed (the chart's replay)"
check "the chart that does not fit: refused" test "$ran_status" -eq 1
check "the chart that does not fit: no file" test ! -e accepted.svg
run 512 --history accepted.svg accepted.txt
within "the same chart in 256 MiB" 256 "-"
check "the same chart in 256 MiB: written" test -s accepted.svg

echo "memory_test: $failures failed"
[ "$failures" -eq 0 ]
