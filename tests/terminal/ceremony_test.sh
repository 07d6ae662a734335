#!/usr/bin/env bash
# The awards ceremony in a real terminal: a detached tmux pane of 200 x 50 under a UTF-8
# locale, on a contest of 120 teams, more than the window holds. Checks what the room sees:
# the frozen board from its lowest rows, pending cells in blue, each revealed row in sight as
# the reveal goes up the board, a scroll that the next step takes back, the medals named in
# the lines under the title, play with its hold after a medal, and the last view left on the
# normal screen after Esc.
#
# Usage: ceremony_test.sh path/to/standings
#
# Screens are awaited by polling; the only wait of a fixed length shows that play holds
# after a medal (that the next result does NOT come within a normal beat).
set -uo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 path/to/standings" >&2
  exit 2
fi
binary="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
here="$(cd "$(dirname "$0")" && pwd)"
for tool in tmux dash awk; do
  command -v "$tool" >/dev/null || { echo "ceremony_test: needs $tool" >&2; exit 1; }
done

# The pane inherits this environment from the tmux server that the first command starts.
unset TMUX NO_COLOR LC_ALL LC_CTYPE ESCDELAY
export LANG=C.UTF-8

work="$(cd "$(mktemp -d "${TMPDIR:-/tmp}/standings-ceremony.XXXXXX")" && pwd -P)"
socket="standings-ceremony-$$"
# shellcheck source=tmux_server.sh
source "$here/tmux_server.sh"

timeout_seconds=10
# shellcheck source=../check_helpers.sh
source "$here/../check_helpers.sh"
# shellcheck source=send_keys.sh
source "$here/send_keys.sh"


# ---- The pane --------------------------------------------------------------------------

screen() { tm capture-pane -p -t "$1" | sed 's/ *$//' | without_trailing_blank_lines; }
# The pane's scrollback, without what the view adds to the board (board_only).
scrollback() {
  tm capture-pane -p -S - -t "$1" | board_only | sed 's/ *$//' | without_trailing_blank_lines
}
scrollback_ends_with() { [[ "$(scrollback "$1")" == *"$2" ]]; }
colours() {
  tm capture-pane -p -e -t "$1" | awk -f "$here/colour_map.awk" | sed 's/ *$//'
}
screen_has() {
  local text
  text="$(screen "$1")"
  shift
  for wanted in "$@"; do [[ $text == *"$wanted"* ]] || return 1; done
}
screen_lacks() { ! screen_has "$@"; }
show_screen() { screen "$1" | sed 's/^/    | /'; }
on_normal_screen() { [ "$(tm display -p -t "$1" '#{alternate_on}')" == 0 ]; }

# The team rows in sight: the lines between the 6 above the table and the 3 below it.
rows_in_sight() { screen "$1" | sed -n '7,47p'; }
# The team that the first line under the title says was revealed last.
revealed_team() { screen "$1" | sed -n '3s/^ Revealed: \(Team [0-9]*\), .*/\1/p'; }
# True when the team revealed last stands in one of the rows in sight.
revealed_in_sight() {
  local team
  team="$(revealed_team "$1")"
  [ -n "$team" ] && rows_in_sight "$1" | grep -q "^ *[0-9]* $team "
}
hint_shown() { [[ "$(screen "$1" | tail -n 1)" == " $2 "*"Author: Velmorandiskaufen" ]]; }

open_pane() {
  local session=$1 directory=$2
  tm new-session -d -s "$session" -x 200 -y 50 -c "$directory" "env PS1='sh> ' dash -i" &&
    eventually screen_has "$session" 'sh>'
}
type_line() { tm send-keys -t "$1" -l "$2" && tm send-keys -t "$1" C-j; }

# ---- The contest -----------------------------------------------------------------------

# 120 teams, "Team 100" to "Team 219", in three groups of 40 that solved 3, 2 and 1 of the
# problems A to C before the freeze at 4:00, a team lower in its group later. After the
# freeze every team tries E: Team 103 solves it and climbs to the top, every seventh team's
# run is a compile error, the rest are rejected. The last results are the top four's:
# Team 103 climbs, then Team 102 (no medal), Team 101 (bronze) and Team 100 (silver, with
# gold for Team 103, the winner) are revealed.
mkdir -p "$work/cup"
awk 'BEGIN {
  print "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
  print "<contest id=\"cup\" duration=\"18000\">"
  print "<title>Ceremony Cup</title>"
  print "<users>"
  for (i = 0; i < 120; i++) printf "<user id=\"%d\" name=\"Team %d\"/>\n", i + 1, 100 + i
  print "</users>"
  print "<problems>"
  for (p = 1; p <= 5; p++) printf "<problem id=\"%d\"/>\n", p
  print "</problems>"
  print "<languages>"
  print "</languages>"
  print "<runs>"
  id = 0
  for (i = 0; i < 120; i++) {
    for (p = 0; p < 3 - int(i / 40); p++) {
      printf "<run id=\"%d\" time=\"%d\" result=\"OK\" user=\"%d\" problem=\"%d\" l=\"1\" s=\"0\" m=\"0\" test=\"0\"/>\n",
        ++id, 600 * (1 + p) + 60 * i, i + 1, p + 1
    }
  }
  for (i = 119; i >= 0; i--) {
    verdict = i == 3 ? "OK" : (i % 7 == 6 ? "CE" : "WA")
    printf "<run id=\"%d\" time=\"%d\" result=\"%s\" user=\"%d\" problem=\"5\" l=\"1\" s=\"0\" m=\"0\" test=\"2\"/>\n",
      ++id, 15000 + 119 - i, verdict, i + 1
  }
  print "</runs>"
}' >"$work/cup/runlog.txt"
ceremony=("$binary" --reveal --freeze 4:00 --medals 1,1,1)

# The screen at the end, as a pipe gets it (the second of two: the frozen board, then End),
# cut as the 200 x 50 window shows it with the leaders on top.
(cd "$work/cup" && printf '\033[F\033' | "${ceremony[@]}") | tail -n $((6 + 120 + 3)) |
  sed 's/ *$//' | awk 'NR <= 47 || NR > 126' | without_trailing_blank_lines >"$work/end.frame"

# ---- The ceremony ----------------------------------------------------------------------

test_ceremony() {
  local session=cup step
  open_pane "$session" "$work/cup" || { fail "ceremony: no shell in tmux"; return; }
  type_line "$session" "${ceremony[*]}; echo status=\$?"
  if ! eventually screen_has "$session" " Board frozen at 04:00:00: 120 submissions hidden"; then
    fail "ceremony: no frozen board"
    show_screen "$session"
    return
  fi
  ok "ceremony: the frozen board, where it froze and how much is hidden"
  check "ceremony: the first frame shows the lowest rows, where the reveal starts" \
    eval 'screen_has '"$session"' " Team 219 " && screen_lacks '"$session"' " Team 100 "'
  check "ceremony: pending cells are blue" \
    eval 'colours '"$session"' | sed -n 47p | cut -c44-47 | grep -qx uuuu'

  for step in 1 2 3 4 5; do
    send_keys "$session" Right
    check "ceremony: step $step reveals a result whose row is in sight" \
      eventually eval "revealed_in_sight $session && [ \"\$(revealed_team $session)\" == 'Team $((220 - step))' ]"
  done

  send_keys "$session" C-Home
  check "ceremony: Ctrl+Home shows the leaders" \
    eventually eval 'screen_has '"$session"' "  1 Team 100 " && screen_lacks '"$session"' " Team 214 "'
  send_keys "$session" Right
  check "ceremony: the next step follows the reveal again" \
    eventually eval "revealed_in_sight $session && [ \"\$(revealed_team $session)\" == 'Team 214' ]"
  for step in 1 2 3 4 5 6 7 8 9 10; do send_keys "$session" Right; done
  check "ceremony: ten steps up the board, the last revealed row in sight" \
    eventually eval "[ \"\$(revealed_team $session)\" == 'Team 204' ] && revealed_in_sight $session"

  send_keys "$session" End Left Left
  check "ceremony: End, then two steps back: Team 103 on top after its climb" \
    eventually screen_has "$session" " Revealed: Team 102, E not solved (-1): stays at rank 4" \
    "  1 Team 103 "
  send_keys "$session" Space
  check "ceremony: Space plays, the hint in the last line" eventually hint_shown "$session" "playing x1"
  check "ceremony: play reveals the next result, a medal named under the title" \
    eventually screen_has "$session" " Revealed: Team 101, E not solved (-1): stays at rank 3" \
    " Bronze medal: Team 101"
  check "ceremony: play holds after a medal, longer than a beat" \
    stays_for 1500 screen_has "$session" " Bronze medal: Team 101"
  check "ceremony: and then goes on: silver, gold and the winner" \
    eventually screen_has "$session" \
    " Silver medal: Team 100; Gold medal: Team 103; Winner: Team 103"
  check "ceremony: play ends with the last result" \
    eventually eval "screen \"$session\" | tail -n 1 | grep -qx ' *Author: Velmorandiskaufen'"

  send_keys "$session" Escape
  check "ceremony: Esc ends, status 0" eventually screen_has "$session" "status=0"
  check "ceremony: the last view stays on the normal screen, the prompt after it" \
    eventually scrollback_ends_with "$session" "$(cat "$work/end.frame")"$'\nstatus=0\nsh>'
  check "ceremony: the normal screen is shown" on_normal_screen "$session"
  tm kill-session -t "$session"
}

started=$SECONDS
test_ceremony
echo "ceremony_test: $failures failed, $((SECONDS - started)) s"
[ "$failures" -eq 0 ]
