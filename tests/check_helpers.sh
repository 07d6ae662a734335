# The reporting the shell tests share, sourced by them: ok, skip and fail (which counts in
# $failures), check (a command as a passed or failed check), eventually (a command again
# and again until it succeeds, every $poll_seconds for up to $timeout_seconds), and filters
# for a screen's text.
failures=0
timeout_seconds=${timeout_seconds:-10}
poll_seconds=${poll_seconds:-0.02}

ok() { echo "ok:   $*"; }
skip() { echo "skip: $*"; }
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# Runs the command; reports the description as passed or failed.
check() {
  local description=$1
  shift
  if "$@"; then ok "$description"; else fail "$description"; fi
}
# Runs the command again and again until it succeeds, or fails when the time is up.
eventually() {
  local deadline=$((SECONDS + timeout_seconds))
  until "$@"; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep "$poll_seconds"
  done
}
# Standard input without the blank lines at its end.
without_trailing_blank_lines() {
  awk '{ line[NR] = $0 } $0 != "" { last = NR } END { for (i = 1; i <= last; i++) print line[i] }'
}
# Standard input, a screen of the full-screen view, with what the view adds to the screen of
# a file taken out: the move marks after the totals ("▲3", "v12"), the line under the table
# that counts who solved each problem, the words before the footer's minute figures (blanks
# in their place). A view of a table that fits its window is then, line for line, the screen
# that the program writes to a file.
board_only() {
  perl -CSD -pe 's/^( *\d+ .*\d) [\x{25B2}\x{25BC}^v]\d+$/$1/;
    s/^ +solved( .*)?$//;
    s/^( *)((?:(?:frozen at -?[\d:]+ [\x{B7}-] )?(?:run|revealed) [\d,]+ of [\d,]+ [\x{B7}-] )?minute )(-?\d+ of -?\d+)$/$1 . (" " x length($2)) . $3/e'
}

# Microseconds by the wall clock: good enough for limits of a second.
now_us() { echo "${EPOCHREALTIME//[!0-9]/}"; }

# True when the command stays true for $1 milliseconds, looked at again and again: for what
# must NOT happen (play that goes on after a key stopped it).
stays_for() {
  local until_us=$(($(now_us) + $1 * 1000))
  shift
  while [ "$(now_us)" -lt "$until_us" ]; do
    "$@" || return 1
    sleep 0.05
  done
}
