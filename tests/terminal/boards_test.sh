#!/usr/bin/env bash
# The boards of a contest's groups and the possible final ranks in a real terminal: a
# detached tmux pane under a UTF-8 locale, on a generated frozen feed with groups and
# organisations (examples/generate_runlog.py). Checks the note of the submissions without
# judgement until the first key and the warning after the end, how far the feed reaches on
# the footer line, g through every board (the group's name in the title, its teams alone in
# the order --group gives them, no move marks), the organisation column (names, or the
# countries' codes when the possible ranks take room), and p: the column of possible ranks
# and the followed team's in words, then gone again.
#
# Usage: boards_test.sh path/to/standings path/to/python3
set -uo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 path/to/standings path/to/python3" >&2
  exit 2
fi
binary="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
python=$2
here="$(cd "$(dirname "$0")" && pwd)"
for tool in tmux dash; do
  command -v "$tool" >/dev/null || { echo "boards_test: needs $tool" >&2; exit 1; }
done

unset TMUX NO_COLOR LC_ALL LC_CTYPE ESCDELAY
export LANG=C.UTF-8

work="$(mktemp -d "${TMPDIR:-/tmp}/standings-boards.XXXXXX")"
socket="standings-boards-$$"
# shellcheck source=tmux_server.sh
source "$here/tmux_server.sh"
timeout_seconds=10
# shellcheck source=../check_helpers.sh
source "$here/../check_helpers.sh"
# shellcheck source=send_keys.sh
source "$here/send_keys.sh"

screen() { tm capture-pane -p -t "$1" | sed 's/ *$//'; }
screen_has() { [[ "$(screen "$1")" == *"$2"* ]]; }
screen_lacks() { [[ "$(screen "$1")" != *"$2"* ]]; }
show_screen() { screen "$1" | sed 's/^/    | /'; }
title_is() { [[ "$(screen "$1" | sed -n 2p)" == *"$2" ]]; }

open_pane() {
  local session=$1 columns=$2 rows=$3
  tm new-session -d -s "$session" -x "$columns" -y "$rows" -c "$work" \
    "env PS1='sh> ' dash -i" && eventually screen_has "$session" 'sh>'
}
start_program() {
  tm send-keys -t "$1" -l "clear; $2; echo ended \$?" && tm send-keys -t "$1" C-j
}
ended_with() { screen_has "$1" "ended $2"; }

# ---- The contest -----------------------------------------------------------------------

"$python" "$here/../../examples/generate_runlog.py" --format feed --teams 12 --problems 5 \
  --runs 150 --seed 3 --frozen --output "$work/event-feed.ndjson" ||
  { echo "boards_test: no contest" >&2; exit 1; }
# The submissions without judgement, as the warning counts them.
pending="$(cd "$work" && "$binary" --at 0 event-feed.ndjson 2>&1 >/dev/null |
  sed -nE 's/.*: ([0-9]+) submissions have no judgement$/\1/p')"
[ -n "$pending" ] || { echo "boards_test: nothing pending in the frozen feed" >&2; exit 1; }

# The boards g goes through after every team, and each one's teams in order, as --group
# writes them on a pipe: "NAME|TEAM|TEAM|...", one a line.
"$python" - "$work/event-feed.ndjson" >"$work/groups" <<'EOF'
import json, sys
groups, teams = {}, set()
for line in open(sys.argv[1], encoding="utf-8"):
    event = json.loads(line)
    data = event.get("data")
    if event["type"] == "groups" and data:
        for group in data:
            groups[group["id"]] = (group["name"], bool(group.get("hidden")))
    if event["type"] == "teams" and data and not data.get("hidden"):
        teams.update(data.get("group_ids", []))
for gid, (name, hidden) in sorted(groups.items(), key=lambda g: g[1][0].encode()):
    if not hidden and gid in teams:
        print(name)
EOF
mapfile -t boards <"$work/groups"
[ "${#boards[@]}" -ge 3 ] || { echo "boards_test: too few groups: ${boards[*]}" >&2; exit 1; }
# The teams of board $1 in order: its rows' names from the pipe's screen at the end.
board_teams() {
  (cd "$work" && "$binary" --at end ${1:+--group "$1"} event-feed.ndjson 2>/dev/null) |
    awk 'NR >= 7 && $0 == "" { exit } NR >= 7' |
    sed -E 's/^ *[0-9]+ //; s/ +([.+?-][0-9]*|\.) .*$//; s/ +$//'
}
# True when the pane's rows are the teams of board $2, in order.
rows_are() {
  local session=$1 expected shown
  expected="$(board_teams "$2")"
  shown="$(screen "$session" | awk 'NR >= 7 && / solved / { exit } NR >= 7' | cut -c5-)"
  local team line=0
  while IFS= read -r team; do
    line=$((line + 1))
    [[ "$(sed -n "${line}p" <<<"$shown")" == "$team "* ]] || return 1
  done <<<"$expected"
  [ "$(wc -l <<<"$shown")" -eq "$(wc -l <<<"$expected")" ]
}

# ---- g and the footer, at 120 columns --------------------------------------------------

test_boards() {
  local session=boards
  open_pane "$session" 120 30 || { fail "boards: no shell in tmux"; return; }
  start_program "$session" "$binary event-feed.ndjson"
  check "the note of the submissions without judgement until the first key" \
    eventually screen_has "$session" " $pending submissions have no judgement "
  check "the footer: how far the feed reaches, after the figures" \
    screen_has "$session" "run 0 of 150 · minute 0 of 300 · frozen at 4:00 · $pending pending"
  check "the organisations' names beside the teams' in a wide window" \
    screen_has "$session" "Tartu Foxes                    University 5"
  send_keys "$session" End
  check "End: every run, the note gone" eventually screen_has "$session" "run 150 of 150 · minute 300"
  check "the note goes with the first key" screen_lacks "$session" "have no judgement"
  check "every team: the board of every team" rows_are "$session" ""
  local board
  for board in "${boards[@]}"; do
    send_keys "$session" g
    if eventually title_is "$session" "Northern Regional Contest 2026 · $board"; then
      ok "g: the board of $board, named in the title"
    else
      fail "g: no board of $board"
      show_screen "$session"
      continue
    fi
    check "g: $board's teams alone, in the order --group gives them" rows_are "$session" "$board"
    check "g: $board's ranks are no moves" eval "! screen $session | grep -q '[▲▼]'"
  done
  send_keys "$session" g
  check "g: after the last group, every team again" \
    eventually title_is "$session" "Northern Regional Contest 2026"
  check "g: every team's rows again" rows_are "$session" ""
  send_keys "$session" q
  check "q ends, status 0" eventually ended_with "$session" 0
  check "the warning stays after the end" \
    screen_has "$session" "standings: warning: event-feed.ndjson: $pending submissions have no judgement"
  tm kill-session -t "$session"
}

# ---- p, at 80 columns ------------------------------------------------------------------

# The followed team's words agree with its row's possible ranks (with --medals 1,2,3).
words_agree() {
  local session=$1 row words
  row="$(screen "$session" | grep -E '^ *[0-9]+ Tartu Foxes ' | sed -E 's/ [▲▼][0-9]+$//' |
    awk '{ print $NF }')"
  words="$(screen "$session" | grep 'Author:' | sed 's/  *Author:.*//')"
  "$python" - "$row" "$words" <<'EOF'
import sys
row, words = sys.argv[1], sys.argv[2]
best, _, worst = row.partition("-")
worst = worst or best
def ordinal(n):
    n = int(n)
    suffix = "th" if 11 <= n % 100 <= 13 else {1: "st", 2: "nd", 3: "rd"}.get(n % 10, "th")
    return "%d%s" % (n, suffix)
medal = "gold" if int(best) <= 1 else "silver" if int(best) <= 3 else "bronze" if int(best) <= 6 else "no"
if best == worst:
    wanted = "finishes %s: %s medal" % (ordinal(best), medal)
else:
    wanted = "can still finish %s to %s: %s%s possible" % (
        ordinal(best), ordinal(worst), medal, " medal" if medal == "no" else "")
sys.exit(0 if words.strip().startswith(wanted) else 1)
EOF
}

test_possible_ranks() {
  local session=ranks
  open_pane "$session" 80 24 || { fail "p: no shell in tmux"; return; }
  start_program "$session" "$binary --follow Tartu --medals 1,2,3 event-feed.ndjson"
  check "80 columns: the organisations' names beside the teams', cut" \
    eventually eval "screen $session | grep -qE ' Tartu Foxes +University 5 +[.+-]'"
  send_keys "$session" End p
  check "p: the column of possible final ranks" \
    eventually eval "screen $session | grep -qE 'Prob  Time Final$'"
  check "p: it takes the organisations' room: their countries' codes in theirs" \
    eval "screen $session | grep -qE ' Tartu Foxes +FRA +[.+-]'"
  check "p: every row a rank or a range" eval \
    "! screen $session | sed -n '7,18p' | grep -vqE ' [0-9]+(-[0-9]+)?( [▲▼][0-9]+)?$'"
  check "p: the team followed in words, as its row says" eventually words_agree "$session"
  send_keys "$session" p
  check "p again: the column gone" eventually eval "screen $session | grep -qE 'Prob  Time$'"
  check "p again: the words gone" eventually screen_lacks "$session" "finish"
  send_keys "$session" Escape
  check "Esc ends, status 0" eventually ended_with "$session" 0
  tm kill-session -t "$session"
}

started=$SECONDS
test_boards
test_possible_ranks
echo "boards_test: $failures failed, $((SECONDS - started)) s"
[ "$failures" -eq 0 ]
