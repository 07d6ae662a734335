#!/usr/bin/env bash
# Finding a team and following it, and opening the view at a moment, in a real terminal: a
# detached tmux pane of 200 x 50 under a UTF-8 locale, on a generated contest of 300 teams
# (examples/generate_runlog.py). Checks that a team found by part of its name is shown in
# reverse video in the middle of the view, stays in sight as steps and jumps move it, and is
# let go by a scroll; the prompt's answer when nothing matches; --start against --at;
# --follow with a Cyrillic text, with NO_COLOR, and with a text that no name holds.
#
# Usage: find_test.sh path/to/standings path/to/python3
set -uo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 path/to/standings path/to/python3" >&2
  exit 2
fi
binary="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
python=$2
here="$(cd "$(dirname "$0")" && pwd)"
for tool in tmux dash awk; do
  command -v "$tool" >/dev/null || { echo "find_test: needs $tool" >&2; exit 1; }
done

# The pane inherits this environment from the tmux server that the first command starts.
unset TMUX NO_COLOR LC_ALL LC_CTYPE ESCDELAY
export LANG=C.UTF-8

work="$(mktemp -d "${TMPDIR:-/tmp}/standings-find.XXXXXX")"
socket="standings-find-$$"
# shellcheck source=tmux_server.sh
source "$here/tmux_server.sh"

timeout_seconds=10
# shellcheck source=../check_helpers.sh
source "$here/../check_helpers.sh"
# shellcheck source=send_keys.sh
source "$here/send_keys.sh"

columns=200
rows=50
page=$((rows - 9))      # team rows in the view
middle=$((6 + page / 2 + 1))  # the pane's line of the row followed, away from the board's ends

# ---- The pane --------------------------------------------------------------------------

# The pane's text without what the view adds to the screen of a file (board_only).
screen() {
  tm capture-pane -p -t "$1" | board_only | sed 's/ *$//' | without_trailing_blank_lines
}
screen_has() { [[ "$(screen "$1")" == *"$2"* ]]; }
screen_line() { screen "$1" | sed -n "$2p"; }
show_screen() { screen "$1" | sed 's/^/    | /'; }
# The numbers of the pane's lines that have text in reverse video, one a line.
reversed_lines() {
  tm capture-pane -p -e -t "$1" | awk '
    BEGIN { reverse = 0 }
    {
      line = $0
      found = 0
      while ((start = index(line, "\033[")) > 0) {
        if (reverse && start > 1) found = 1
        line = substr(line, start + 2)
        end = match(line, /[@-~]/)
        if (end == 0) break
        if (substr(line, end, 1) == "m") {
          count = split(substr(line, 1, end - 1), p, ";")
          if (count == 0) reverse = 0
          for (k = 1; k <= count; k++) {
            if (p[k] == "" || p[k] == 0 || p[k] == 27) reverse = 0
            else if (p[k] == 7) reverse = 1
          }
        }
        line = substr(line, end + 1)
      }
      if (reverse && line != "") found = 1
      if (found) print NR
    }'
}
# True when the pane's one line in reverse video is line $2 and holds text $3.
reversed_is() {
  [ "$(reversed_lines "$1")" == "$2" ] && [[ "$(screen_line "$1" "$2")" == *"$3"* ]]
}
# Waits for reversed_is; tells what the pane shows when it never comes.
wait_reversed() {
  local session=$1 line=$2 text=$3 what=$4
  if eventually reversed_is "$session" "$line" "$text"; then
    ok "$what"
    return 0
  fi
  fail "$what: wanted '$text' in reverse video on line $line; reversed: $(reversed_lines "$session" | tr '\n' ' ')"
  show_screen "$session" | head -n 60
  return 1
}
no_reversed() { [ -z "$(reversed_lines "$1")" ]; }

# Opens session $1 in the contest's directory, a window of 200 x 50, with the environment
# variables given after it (NAME=value).
open_pane() {
  local session=$1
  shift
  tm new-session -d -s "$session" -x "$columns" -y "$rows" -c "$work/contest" \
    "env $* PS1='sh> ' dash -i" && eventually screen_has "$session" 'sh>'
}
# Starts the command line $2 on a cleared pane; the shell says "ended N" when it has ended.
start_program() {
  tm send-keys -t "$1" -l "clear; $2; echo ended \$?" && tm send-keys -t "$1" C-j
}
ended_with() { screen_has "$1" "ended $2"; }
alternate_on() { [ "$(tm display -p -t "$1" '#{alternate_on}')" == 1 ]; }

# ---- The contest -----------------------------------------------------------------------

mkdir -p "$work/contest"
"$python" "$here/../../examples/generate_runlog.py" --seed 1 --teams 300 --problems 12 \
  --runs 10000 --output "$work/contest/runlog.txt" || { echo "find_test: no contest" >&2; exit 1; }
teams=300

# The whole screen after the first $1 runs (or at time $1 with a colon, or "end"), as
# written to a file.
pipe_screen() {
  if [[ $1 == *:* || $1 == end ]]; then
    (cd "$work/contest" && "$binary" --at "$1")
  else
    (cd "$work/contest" && "$binary" --runs "$1")
  fi
}
# The whole screen in file $1 with its last line in place of $2: where the view shows the
# prompt. Written to file $3.
with_bottom() { { sed '$d' "$1"; printf '%s\n' "$2"; } >"$3"; }
# The row (from 0) of the team named $2 in the whole screen in file $1.
row_of() {
  awk -v name="$2" 'NR > 6 && NR <= 6 + '"$teams"' {
      text = substr($0, 5); sub(/   *.*/, "", text)
      if (text == name) { print NR - 7; exit }
    }' "$1"
}
# Text $1 with each run of spaces made one and the spaces at the line ends dropped: the
# full-screen view lines names up by columns, a pipe by bytes; the rest is the same text.
squeezed() { tr -s ' ' | sed 's/^ //; s/ $//'; }
# The frame of the whole screen in file $1 at scroll offset $2, squeezed: the 6 lines above
# the table, the page of rows from the offset, the 3 lines below.
frame_of() {
  { sed -n "1,6p" "$1"; sed -n "$((7 + $2)),$((6 + $2 + page))p" "$1"; tail -n 3 "$1"; } |
    squeezed | without_trailing_blank_lines
}
frame_is() { [ "$(screen "$1" | squeezed | without_trailing_blank_lines)" == "$(frame_of "$2" "$3")" ]; }
bottom_is() { [ "$(screen_line "$1" "$rows")" == "$2" ]; }
bottom_starts() { [[ "$(screen_line "$1" "$rows")" == "$2"* ]]; }

# The team to find: one in the lower half of the first board, whose last two words are its
# own, typed in small letters.
pipe_screen 0 >"$work/screen.0"
for ((row = 200; row < 260; row++)); do
  name="$(sed -n "$((7 + row))p" "$work/screen.0" | cut -c5- | sed 's/  .*//; s/ *$//')"
  [[ $name =~ ^[A-Za-z\ ]+\ [A-Za-z]+\ [0-9]+$ ]] || continue
  part="$(echo "$name" | awk '{ print tolower($(NF - 1)) " " $NF }')"
  [ "$(grep -ic "name=\"[^\"]*$part\"" "$work/contest/runlog.txt")" == 1 ] && break
done
[ "$row" -lt 260 ] || { echo "find_test: no team to find in the lower half" >&2; exit 1; }

# The first step that moves the team's row, and the screens before and after it.
moved=0
for ((n = 1; n <= 400; n++)); do
  pipe_screen "$n" >"$work/screen.$n"
  if [ "$(row_of "$work/screen.$n" "$name")" != "$row" ]; then
    moved=$n
    break
  fi
done
[ "$moved" -gt 0 ] || { echo "find_test: $name never moves in 400 steps" >&2; exit 1; }
moved_row="$(row_of "$work/screen.$moved" "$name")"
echo "find_test: '$name' (row $row, found by '$part') moves to row $moved_row at step $moved"

# The pane's line of row $1 when the view follows it: the middle, or nearer an end of the
# board where the page cannot go further. The view's offset goes with it.
followed_line() {
  local offset=$(($1 - (page - 1) / 2))
  [ "$offset" -lt 0 ] && offset=0
  [ "$offset" -gt $((teams - page)) ] && offset=$((teams - page))
  echo $((7 + $1 - offset))
}
followed_offset() { echo $((7 + $1 - $(followed_line "$1"))); }

# ---- Find, follow, let go --------------------------------------------------------------

test_find() {
  local session=find
  open_pane "$session" || { fail "find: no shell in tmux"; return; }
  start_program "$session" "$binary"
  eventually frame_is "$session" "$work/screen.0" 0 || { fail "find: no first frame"; return; }

  send_keys "$session" /
  check "find: / opens the prompt on the bottom line" \
    eventually bottom_starts "$session" "/  part of a team's name"
  tm send-keys -t "$session" -l "$part"
  wait_reversed "$session" "$(followed_line "$row")" "$name" \
    "find: typing '$part' brings $name (row $row) to the middle, in reverse video" || return
  with_bottom "$work/screen.0" "/$part" "$work/prompt.found"
  check "find: the view shows the rows around it, the prompt the text" \
    frame_is "$session" "$work/prompt.found" "$(followed_offset "$row")"
  send_keys "$session" Enter
  check "find: Enter closes the prompt; the credit line is back" \
    eventually frame_is "$session" "$work/screen.0" "$(followed_offset "$row")"

  # Step until the team's row moves: the view follows it there.
  local n
  for ((n = 1; n <= moved; n++)); do send_keys "$session" Right; done
  check "find: after $moved steps the team has moved from row $row to $moved_row" \
    eventually frame_is "$session" "$work/screen.$moved" "$(followed_offset "$moved_row")"
  wait_reversed "$session" "$(followed_line "$moved_row")" "$name" \
    "find: its row in reverse video is still in sight, in the middle"

  # A jump to the end.
  send_keys "$session" End
  pipe_screen end >"$work/screen.end"
  local end_row
  end_row="$(row_of "$work/screen.end" "$name")"
  check "find: End: the view follows the team to row $end_row" \
    eventually frame_is "$session" "$work/screen.end" "$(followed_offset "$end_row")"
  wait_reversed "$session" "$(followed_line "$end_row")" "$name" "find: End: the row in reverse video"

  # A scroll by hand lets go: the next step leaves the view where the scroll put it.
  send_keys "$session" C-Home
  check "find: Ctrl+Home shows the first page" eventually frame_is "$session" "$work/screen.end" 0
  send_keys "$session" Home
  check "find: Home after a scroll: the view stays on the first page" \
    eventually frame_is "$session" "$work/screen.0" 0
  check "find: (the team is not on it)" no_reversed "$session"
  send_keys "$session" n
  wait_reversed "$session" "$(followed_line "$row")" "$name" "find: n follows the team again"

  # No match: the prompt says so, the view stays, Esc closes the prompt and does not end.
  send_keys "$session" C-Home /
  tm send-keys -t "$session" -l "zzzq"
  local no_match="/zzzq  no team's name contains this"
  check "find: a text no name holds: the prompt says so" eventually bottom_is "$session" "$no_match"
  with_bottom "$work/screen.0" "$no_match" "$work/prompt.none"
  check "find: the view stays where it was (keys in the prompt never step or quit)" \
    frame_is "$session" "$work/prompt.none" 0
  send_keys "$session" BSpace BSpace BSpace BSpace
  tm send-keys -t "$session" -l "$part"
  wait_reversed "$session" "$(followed_line "$row")" "$name" "find: Backspace, then the text again"
  send_keys "$session" Escape
  check "find: Esc closes the prompt and goes back to the first page" \
    eventually frame_is "$session" "$work/screen.0" 0
  check "find: Esc in the prompt does not end the program" alternate_on "$session"
  send_keys "$session" Escape
  check "find: Esc then ends, status 0" eventually ended_with "$session" 0
  tm kill-session -t "$session"
}

# ---- --start ---------------------------------------------------------------------------

test_start() {
  local session=start
  pipe_screen 2:00 >"$work/at-2-00"
  open_pane "$session" || { fail "start: no shell in tmux"; return; }
  start_program "$session" "$binary --start 2:00"
  check "start: --start 2:00 opens the view at the board of --at 2:00" \
    eventually frame_is "$session" "$work/at-2-00" 0
  send_keys "$session" Left
  (cd "$work/contest" && "$binary" --start 2:00 <<<"K" | tail -n $((6 + teams + 3))) >"$work/at-2-00-back"
  check "start: the keys go on from there: a step back" \
    eventually frame_is "$session" "$work/at-2-00-back" 0
  send_keys "$session" Escape
  check "start: Esc ends, status 0" eventually ended_with "$session" 0
  tm kill-session -t "$session"
}

# ---- --follow --------------------------------------------------------------------------

# Each row: the text, whether a name holds it, what it shows.
follows=(
  "Альф|yes|--follow with a Cyrillic text"
  "АЛЬФ|yes|--follow with Cyrillic capitals (letters of every script match in either case)"
  "Альфв|no|--follow with a text no name holds"
)

test_follow() {
  local session=$1 text=$2 found=$3 what=$4
  local team="Команда Альфа" team_row
  team_row="$(row_of "$work/screen.0" "$team")"
  open_pane "$session" || { fail "$what: no shell in tmux"; return; }
  start_program "$session" "$binary --follow '$text'"
  if [ "$found" == yes ]; then
    wait_reversed "$session" "$(followed_line "$team_row")" "$team" \
      "$what: $team (row $team_row) in reverse video from the first frame"
    check "$what: the view shows the rows around it" \
      frame_is "$session" "$work/screen.0" "$(followed_offset "$team_row")"
    send_keys "$session" Escape
    check "$what: Esc ends, status 0" eventually ended_with "$session" 0
  else
    check "$what: no team's name contains it: status 2" eventually ended_with "$session" 2
    check "$what: the message says so" \
      screen_has "$session" "standings: no team's name contains '$text'"
  fi
  tm kill-session -t "$session"
}

test_follow_without_colours() {
  local session=follow-no-colour team="Команда Альфа" team_row
  team_row="$(row_of "$work/screen.0" "$team")"
  open_pane "$session" NO_COLOR=1 || { fail "NO_COLOR: no shell in tmux"; return; }
  start_program "$session" "$binary --follow 'ьфа'"
  wait_reversed "$session" "$(followed_line "$team_row")" "$team" \
    "--follow with NO_COLOR: the row in reverse video all the same"
  check "--follow with NO_COLOR: no colour at all (reverse video and bold are no colours)" eval \
    "! tm capture-pane -p -e -t $session | awk -f $here/colour_map.awk | grep -q '[^.vb]'"
  send_keys "$session" Escape
  check "--follow with NO_COLOR: Esc ends, status 0" eventually ended_with "$session" 0
  tm kill-session -t "$session"
}

# ---- Run -------------------------------------------------------------------------------

started=$SECONDS
test_find
test_start
number=0
for entry in "${follows[@]}"; do
  IFS='|' read -r text found what <<<"$entry"
  number=$((number + 1))
  test_follow "follow$number" "$text" "$found" "$what"
done
test_follow_without_colours
echo "find_test: $failures failed, $((SECONDS - started)) s"
[ "$failures" -eq 0 ]
