#!/usr/bin/env bash
# The awards ceremony in a real terminal: a detached tmux pane of 200 x 50 under a UTF-8
# locale, on a contest of 120 teams, more than the window holds. Checks what the room sees:
# the frozen board from its lowest rows, pending cells in blue, each revealed row in sight as
# the reveal goes up the board, a scroll that the next step takes back, the list of every
# award over the board at the end and the medallists' ranks in their medals' colours, play
# that stops on each award's card and ends on the list, and the last view left on the
# normal screen after Esc. Then a feed whose teams have organisations: a card tells the
# team, its organisation and country, a key takes it away; and at 80 columns the result
# line of a long name fits the window.
#
# Usage: ceremony_test.sh path/to/standings
#
# Screens are awaited by polling; the only wait of a fixed length shows that play stops on
# a card (that the next one does NOT come within a normal beat).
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
# True when a card over the board shows a line that holds just `text` (between the box's
# sides).
card_shows() { screen "$1" | grep -q "│ *$2 *│"; }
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

# The screen at the end, as a pipe gets it (the second of two: the frozen board, then End;
# the list of awards after it left out), cut as the 200 x 50 window shows it with the
# leaders on top.
(cd "$work/cup" && printf '\033[F\033' | "${ceremony[@]}") | sed '/^ Awards$/,$d' |
  without_trailing_blank_lines | tail -n $((6 + 120 + 3)) |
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

  send_keys "$session" End
  if eventually card_shows "$session" "Awards"; then
    ok "ceremony: End lists every award over the board"
  else
    fail "ceremony: End lists every award over the board"
    show_screen "$session"
  fi
  check "ceremony: the list names each award and its teams" \
    eventually eval 'card_shows '"$session"' "Winner: Team 103" && card_shows '"$session"' "Gold medal: Team 103" &&
      card_shows '"$session"' "Silver medal: Team 100" && card_shows '"$session"' "Bronze medal: Team 101" &&
      card_shows '"$session"' "First to solve E: Team 103"'
  check "ceremony: the medallists' ranks in gold, silver and bronze, the fourth's as it is" \
    eventually eval '[ "$(colours '"$session"' | sed -n 7,10p | cut -c1-3 | tr -d "\n")" == GGGSSSBBB... ]'
  send_keys "$session" Left
  check "ceremony: a key takes the list away, and does nothing else" \
    eventually eval 'screen_has '"$session"' " Revealed: Team 100, E not solved (-1): stays at rank 2" &&
      ! card_shows '"$session"' "Awards"'
  send_keys "$session" Left Left
  check "ceremony: two steps back: Team 103 on top after its climb" \
    eventually screen_has "$session" " Revealed: Team 102, E not solved (-1): stays at rank 4" \
    "  1 Team 103 "
  check "ceremony: a step back takes a medal's colour back" \
    eventually eval '[ "$(colours '"$session"' | sed -n 7p | cut -c1-3)" == ... ]'
  send_keys "$session" Space
  check "ceremony: Space plays, the hint in the last line" eventually hint_shown "$session" "playing x1"
  check "ceremony: play reveals the next result, its medal's card over the board" \
    eventually eval 'screen_has '"$session"' " Revealed: Team 101, E not solved (-1): stays at rank 3" \
      " Bronze medal: Team 101" && card_shows '"$session"' "Team 101" &&
      card_shows '"$session"' "Bronze medal"'
  check "ceremony: play stops on the card, longer than a beat" \
    stays_for 1500 card_shows "$session" "Bronze medal"
  check "ceremony: then the last result, its cards in turn: silver for Team 100" \
    eventually card_shows "$session" "Silver medal"
  check "ceremony: and Team 103's, the winner's, last" \
    eventually eval 'card_shows '"$session"' "Team 103" && card_shows '"$session"' "Winner" &&
      card_shows '"$session"' "Gold medal"'
  check "ceremony: play ends on the list of every award" \
    eventually eval "card_shows $session 'Winner: Team 103' &&
      screen \"$session\" | tail -n 1 | grep -qx ' *Author: Velmorandiskaufen'"
  check "ceremony: the summary lines name the last result's awards" \
    screen_has "$session" " Silver medal: Team 100; Gold medal: Team 103; Winner: Team 103"

  send_keys "$session" Escape
  check "ceremony: Esc takes the list away" \
    eventually eval '! card_shows '"$session"' "Awards" && screen_lacks '"$session"' "status="'
  send_keys "$session" Escape
  check "ceremony: Esc ends, status 0" eventually screen_has "$session" "status=0"
  check "ceremony: the last view stays on the normal screen, the prompt after it" \
    eventually scrollback_ends_with "$session" "$(cat "$work/end.frame")"$'\nstatus=0\nsh>'
  check "ceremony: the normal screen is shown" on_normal_screen "$session"
  tm kill-session -t "$session"
}

# ---- Cards at 80 columns ---------------------------------------------------------------

# A feed of three teams, two of them with organisations; the board froze at 4:00. After it
# the leader, a team with a long name, solves B: the one result names every award, each team's
# on a card of its own, the winner's last.
mkdir -p "$work/feed"
long_name="Pumas Dorados de la Universidad Nacional Autónoma de México"
cat >"$work/feed/event-feed.ndjson" <<FEED
{"type":"contest","id":"c","data":{"id":"c","name":"Card Cup","duration":"5:00:00.000","scoreboard_freeze_duration":"1:00:00.000","penalty_time":20}}
{"type":"judgement-types","id":null,"data":[{"id":"AC","name":"correct","solved":true,"penalty":false},{"id":"WA","name":"wrong answer","solved":false,"penalty":true}]}
{"type":"problems","id":"a","data":{"id":"a","label":"A","name":"Arrays","ordinal":1}}
{"type":"problems","id":"b","data":{"id":"b","label":"B","name":"Bridges","ordinal":2}}
{"type":"organizations","id":null,"data":[{"id":"unam","name":"UNAM","formal_name":"Universidad Nacional Autónoma de México","country":"MEX"},{"id":"kth","name":"KTH","formal_name":"KTH Royal Institute of Technology","country":"SWE"}]}
{"type":"teams","id":"t1","data":{"id":"t1","name":"$long_name","organization_id":"unam"}}
{"type":"teams","id":"t2","data":{"id":"t2","name":"KTH Alpha","organization_id":"kth"}}
{"type":"teams","id":"t3","data":{"id":"t3","name":"Gamma"}}
{"type":"submissions","id":"s1","data":{"id":"s1","team_id":"t2","problem_id":"a","contest_time":"0:30:00.000"}}
{"type":"judgements","id":"j1","data":{"id":"j1","submission_id":"s1","judgement_type_id":"AC"}}
{"type":"submissions","id":"s2","data":{"id":"s2","team_id":"t3","problem_id":"a","contest_time":"1:00:00.000"}}
{"type":"judgements","id":"j2","data":{"id":"j2","submission_id":"s2","judgement_type_id":"AC"}}
{"type":"submissions","id":"s3","data":{"id":"s3","team_id":"t1","problem_id":"a","contest_time":"0:20:00.000"}}
{"type":"judgements","id":"j3","data":{"id":"j3","submission_id":"s3","judgement_type_id":"AC"}}
{"type":"submissions","id":"s4","data":{"id":"s4","team_id":"t1","problem_id":"b","contest_time":"4:30:00.000"}}
{"type":"judgements","id":"j4","data":{"id":"j4","submission_id":"s4","judgement_type_id":"AC"}}
FEED

test_cards() {
  local session=cards
  tm new-session -d -s "$session" -x 80 -y 24 -c "$work/feed" "env PS1='sh> ' dash -i" &&
    eventually screen_has "$session" 'sh>' || { fail "cards: no shell in tmux"; return; }
  type_line "$session" "$binary --reveal --medals 1,1,1 event-feed.ndjson; echo status=\$?"
  if ! eventually screen_has "$session" " Board frozen at 04:00:00: 1 submission hidden"; then
    fail "cards: no frozen board"
    show_screen "$session"
    return
  fi
  send_keys "$session" Right
  if eventually card_shows "$session" "Gamma"; then
    ok "cards: the first card is the lowest medal's: Gamma, bronze"
  else
    fail "cards: the first card is the lowest medal's: Gamma, bronze"
    show_screen "$session"
  fi
  check "cards: a team without an organisation: its name and its award" \
    eventually card_shows "$session" "Bronze medal"
  check "cards: at 80 columns the result line fits the window, the name shortened at a word" \
    eventually eval '[ "$(screen '"$session"' | sed -n 3p)" == " Pumas Dorados de la Universidad Nacional Autónoma…, B solved at 270 (+): rank 1" ]'
  send_keys "$session" x
  check "cards: a key shows the next card: KTH Alpha's, with its organisation and country" \
    eventually eval 'card_shows '"$session"' "KTH Alpha" &&
      card_shows '"$session"' "KTH Royal Institute of Technology" && card_shows '"$session"' SWE &&
      card_shows '"$session"' "Silver medal"'
  send_keys "$session" x
  check "cards: the winner's last, every award it won" \
    eventually eval 'card_shows '"$session"' "$long_name" &&
      card_shows '"$session"' "Universidad Nacional Autónoma de México" &&
      card_shows '"$session"' MEX && card_shows '"$session"' Winner &&
      card_shows '"$session"' "Gold medal" && card_shows '"$session"' "First to solve B"'
  check "cards: the winner's card in gold" \
    eventually eval 'colours '"$session"' | grep -q "GGGGGGGGGGGG"'
  send_keys "$session" x
  check "cards: then the list of every award" \
    eventually eval 'card_shows '"$session"' Awards && screen_has '"$session"' "First to solve A: Pumas"'
  send_keys "$session" x
  check "cards: then the board, the keys over the cards having stepped nothing" \
    eventually eval '! screen '"$session"' | grep -q "│" && screen_has '"$session"' "revealed 1 of 1"'
  send_keys "$session" Escape
  check "cards: Esc ends, status 0" eventually screen_has "$session" "status=0"
  tm kill-session -t "$session"
}

started=$SECONDS
test_ceremony
test_cards
echo "ceremony_test: $failures failed, $((SECONDS - started)) s"
[ "$failures" -eq 0 ]
