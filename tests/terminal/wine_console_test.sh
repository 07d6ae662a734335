#!/usr/bin/env bash
# The Windows build in a console: Wine's console, which draws into a detached tmux pane of
# 100 x 30 under a UTF-8 locale. Checks what Wine lets a person see: the full-screen view
# fitted to the window, the leaders' rows as the keys step, a scroll, a UTF-8 name lined up
# with the rest, the colours, and the last view left above the prompt after Esc and after
# Ctrl+C, and a team found with / shown in reverse video.
#
# Usage: wine_console_test.sh path/to/standings.exe [EMULATOR...]
#
# EMULATOR runs a Windows program (the build's cmake/wine-run.sh and its prefix); plain
# `wine` when not given.
#
# What Wine's console in a terminal cannot show, found by trying, is left to the unit tests
# of the console layer: making the first screen buffer active again does not repaint it (the
# text from before the program does not come back), so only what is written to it after the
# switch shows; a wide character takes one cell there but two columns in the terminal, so
# only narrow UTF-8 names line up; a change of the pane's size is not reported; Home and End
# come only as ESC [ H and ESC [ F, not as the ESC [ 1 ~ and ESC [ 4 ~ of tmux; and a lone
# Esc is held back until the next key, so the program is ended with Esc Esc.
set -uo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 path/to/standings.exe [EMULATOR...]" >&2
  exit 2
fi
program="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
shift
emulator=("$@")
[ ${#emulator[@]} -gt 0 ] || emulator=(wine)
# The pane starts elsewhere.
if [[ ${emulator[0]} == */* ]]; then
  emulator[0]="$(cd "$(dirname "${emulator[0]}")" && pwd)/$(basename "${emulator[0]}")"
fi
for tool in tmux dash awk "${emulator[0]}"; do
  command -v "$tool" >/dev/null || { echo "wine_console_test: needs $tool" >&2; exit 1; }
done
here="$(cd "$(dirname "$0")" && pwd)"

# The pane inherits this environment from the tmux server that the first command starts.
# Wine's console writes in the locale's character set.
unset TMUX NO_COLOR LC_ALL LC_CTYPE
export LANG=C.UTF-8

work="$(mktemp -d "${TMPDIR:-/tmp}/standings-wine.XXXXXX")"
socket="standings-wine-$$"
# shellcheck source=tmux_server.sh
source "$here/tmux_server.sh"

# Wine starts slowly, the first time in a new prefix most of all.
start_timeout=120
timeout_seconds=20
poll_seconds=0.1
rows=30
# shellcheck source=../check_helpers.sh
source "$here/../check_helpers.sh"

# ---- The pane --------------------------------------------------------------------------

# The pane's text as shown, and without what the view adds to the screen of a file
# (board_only).
raw_screen() { tm capture-pane -p -t "$1" | sed 's/ *$//' | without_trailing_blank_lines; }
screen() { raw_screen "$1" | board_only | sed 's/ *$//' | without_trailing_blank_lines; }
# (colour_map.awk counts bytes: the view's own characters other than ASCII are made one byte
# first.)
colours() {
  tm capture-pane -p -e -t "$1" | LC_ALL=C sed -e 's/\xc2\xb7/*/g' -e 's/\xe2\x96\xb2/^/g' \
    -e 's/\xe2\x96\xbc/v/g' | awk -f "$here/colour_map.awk" | sed 's/ *$//' |
    without_trailing_blank_lines
}
screen_is() { [ "$(screen "$1")" == "$2" ]; }
screen_has() { [[ "$(screen "$1")" == *"$2"* ]]; }
raw_screen_has() { [[ "$(raw_screen "$1")" == *"$2"* ]]; }
show_screen() { screen "$1" | sed 's/^/    | /'; }

# Opens session $1 in a pane of $2 columns (100 when not given).
open_pane() {
  tm new-session -d -s "$1" -x "${2:-100}" -y "$rows" -c "$work/contest" "env PS1='sh> ' dash -i" &&
    eventually screen_has "$1" 'sh>'
}

# Starts the program on a cleared pane; the shell says "ended N" when it has ended.
start_program() {
  local command
  printf -v command '%q ' "${emulator[@]}" "$program"
  tm send-keys -t "$1" -l "clear; ${command}; echo ended \$?" && tm send-keys -t "$1" C-j
}

# shellcheck source=send_keys.sh
source "$here/send_keys.sh"

# ---- The contest -----------------------------------------------------------------------

# Forty teams, one with a Cyrillic name, on two problems: more rows than the pane has.
mkdir -p "$work/contest"
cyrillic="Команда Альфа"
{
  printf '<?xml version="1.0" encoding="utf-8"?>\n<contest id="wine" duration="18000">\n'
  printf '<title>Wine Cup</title>\n<users>\n'
  for ((id = 1; id <= 39; id++)); do printf '<user id="%d" name="Team %02d"/>\n' "$id" "$id"; done
  printf '<user id="40" name="%s"/>\n' "$cyrillic"
  printf '</users>\n<problems>\n<problem id="1"/>\n<problem id="2"/>\n</problems>\n'
  printf '<languages>\n</languages>\n<runs>\n'
  run=0
  for row in "60 WA 40 1" "120 OK 40 1" "180 OK 7 2" "240 OK 40 2" "300 WA 12 1" "360 OK 12 1"; do
    read -r time verdict user problem <<<"$row"
    run=$((run + 1))
    printf '<run id="%d" time="%d" verdict="%s" user="%d" problem="%d" lang="1" score="0" x="" test="1"/>\n' \
      "$run" "$time" "$verdict" "$user" "$problem"
  done
  printf '</runs>\n'
} >"$work/contest/runlog.txt"

teams=40
page=$((rows - 9))

# The whole screen after n runs, as the program writes it to a pipe, with the Cyrillic name
# padded as the full-screen view lines names up: by display columns, to 22 and a space (a
# pipe pads by bytes).
for ((n = 0; n <= 6; n++)); do
  (cd "$work/contest" && head -c "$n" /dev/zero | tr '\0' M | "${emulator[@]}" "$program") |
    tr -d '\r' | tail -n $((6 + teams + 3)) | sed "s/$cyrillic /$cyrillic          /" |
    sed 's/ *$//' >"$work/screen.$n"
done

# The frame of the screen after $1 runs with the table scrolled to row $2: the lines above
# the table, a window's page of rows, the lines below.
frame() {
  local screen="$work/screen.$1" offset=$2
  head -n 6 "$screen"
  tail -n +7 "$screen" | head -n "$teams" | tail -n +$((offset + 1)) | head -n "$page"
  tail -n 3 "$screen"
}

# The frame, or the end of the program, which would leave the frame waited for in vain.
frame_or_end() { screen_is "$1" "$2" || screen_has "$1" "ended "; }

wait_frame() {
  local expected
  expected="$(frame "$2" "$3")"
  if eventually frame_or_end "$1" "$expected" && screen_is "$1" "$expected"; then return 0; fi
  fail "$1: waited for the frame after $2 runs from row $3; the pane shows:"
  show_screen "$1"
  return 1
}

# ---- The view, keys and names ----------------------------------------------------------

# Each row: keys sent, the runs the frame then shows, the table's scroll offset, what it is.
steps=(
  "M|1|0|M steps: the leaders' rows come first, the footer ends the window"
  "Right Right|3|0|the right arrow steps"
  "Left|2|0|the left arrow takes the last run back"
  "NPage|2|$((teams - page))|Page Down scrolls to the last page"
  "Up|2|$((teams - page - 1))|the up arrow scrolls a row back"
  "C-Home|2|0|Ctrl+Home shows the first page again"
  "Down|2|1|the down arrow scrolls a row on"
  "hex:1b5b46|6|1|End applies every run"
  "hex:1b5b48|0|1|Home goes back to the start"
  "C-Right|1|1|Ctrl+Right goes a contest minute on"
  "C-End|1|$((teams - page))|Ctrl+End shows the last page"
  "Space|6|$((teams - page))|Space plays the contest to its end"
  "C-Home|6|0|the first page after play"
)

# The rows of the table, each as wide as the others in display columns.
rows_line_up() {
  local row widths=()
  while IFS= read -r row; do
    widths+=("$(printf '%s\n' "$row" | wc -L)")
  done < <(screen "$1" | sed -n "7,$((6 + page))p")
  [ "${#widths[@]}" -eq "$page" ] && [ "$(printf '%s\n' "${widths[@]}" | sort -u | wc -l)" -eq 1 ]
}

test_view() {
  local session=view
  open_pane "$session" || { fail "view: no shell in tmux"; return; }
  start_program "$session"
  timeout_seconds=$start_timeout wait_frame "$session" 0 0 || return
  ok "the first frame fills the window: the table cut to its rows, the footer at the bottom"

  local row keys runs offset what
  for row in "${steps[@]}"; do
    IFS='|' read -r keys runs offset what <<<"$row"
    # shellcheck disable=SC2086  # one key per word
    send_keys "$session" $keys
    wait_frame "$session" "$runs" "$offset" || { fail "$what (keys: $keys)"; return; }
    ok "$what"
  done

  check "the UTF-8 name leads, lined up by display columns" \
    screen_has "$session" "  1 $cyrillic            +1   +    2    26"
  check "every row of the table is as wide as the others" rows_line_up "$session"
  local painted
  painted="$(colours "$session")"
  check "the header line is yellow" \
    test "$(sed -n 6p <<<"$painted" | cut -c1-44)" == "$(printf '%44s' '' | tr ' ' y)"
  # (colour_map.awk counts bytes, so rows without the Cyrillic name.) Team 12, third, solved
  # A after Team 40; Team 07, second, was the first to solve B.
  check "a solved cell is green, fill included; an untouched one grey" \
    test "$(sed -n 9p <<<"$painted" | cut -c28-35)" == gggg....
  check "the first to solve a problem has its cell on green" \
    test "$(sed -n 8p <<<"$painted" | cut -c28-35)" == .....fff
  # Wine's console can show the table before the footer line under it.
  if eventually raw_screen_has "$session" "run 6 of 6 · minute 300 of 300"; then
    ok "the footer line says where the replay stands"
  else
    fail "the footer line does not say where the replay stands:"
    raw_screen "$session" | tail -n 3 | sed 's/^/    | /'
  fi
  # Centred in the window's 100 columns.
  check "the contest name is green" test "$(sed -n 2p <<<"$painted" | cut -c47-54)" == gggggggg

  # Wine shows the program's own buffer until the end: the last view is written into the
  # first buffer at its cursor (top left, as the pane was cleared), and the shell's lines
  # follow, which scroll the first two lines of a window-high view out.
  send_keys "$session" Escape Escape
  local last
  last="$(frame 6 0 | tail -n +3)"
  if eventually screen_has "$session" "$last"$'\n'"ended 0"; then
    ok "Esc: the program ends with status 0; the last view stays, the prompt after it"
  else
    fail "Esc: the pane shows:"
    show_screen "$session"
  fi
  tm kill-session -t "$session"
}

# ---- Ctrl+C ----------------------------------------------------------------------------

test_interrupt() {
  local session=interrupt
  open_pane "$session" || { fail "Ctrl+C: no shell in tmux"; return; }
  start_program "$session"
  timeout_seconds=$start_timeout wait_frame "$session" 0 0 || return
  send_keys "$session" M M
  wait_frame "$session" 2 0 || return
  send_keys "$session" C-c
  local last
  last="$(frame 2 0 | tail -n +3)"
  if eventually screen_has "$session" "$last"$'\n'"ended "; then
    ok "Ctrl+C: the program ends; the last view is written back first, the prompt after it"
  else
    fail "Ctrl+C: the pane shows:"
    show_screen "$session"
  fi
  tm kill-session -t "$session"
}

# ---- Finding a team --------------------------------------------------------------------

# The pane's line $2 is drawn in black on the light grey of the console's reverse video
# (swapped colours), as far as its first characters tell; the colour map letters that
# background S, as it does a silver medal's rank cell.
reversed_line() { colours "$1" | sed -n "$2p" | grep -q '^SSSSSSSS'; }

test_find() {
  local session=find line=$((7 + 24 - 14))  # Team 25, row 24, followed in the middle
  open_pane "$session" || { fail "find: no shell in tmux"; return; }
  start_program "$session"
  timeout_seconds=$start_timeout wait_frame "$session" 0 0 || return
  send_keys "$session" /
  tm send-keys -t "$session" -l "team 25"
  check "find: the prompt on the bottom line" \
    eventually eval "screen \"$session\" | sed -n ${rows}p | grep -qx '/team 25'"
  check "find: Team 25 in the middle, in reverse video" \
    eventually eval "screen \"$session\" | sed -n ${line}p | grep -q '^  1 Team 25 ' &&
      reversed_line $session $line"
  send_keys "$session" Enter Right
  check "find: after Enter and a step, the row is still highlighted in the middle" \
    eventually eval "screen_has $session '00:01:00 Команда Альфа' &&
      screen \"$session\" | sed -n ${line}p | grep -q 'Team 25 ' && reversed_line $session $line"
  send_keys "$session" Escape Escape
  check "find: Esc ends, status 0" eventually screen_has "$session" "ended 0"
  tm kill-session -t "$session"
}

# ---- A narrow window --------------------------------------------------------------------

# 41 columns: the rank, the names (given way to 16 columns), the totals and one problem
# column with the mark that more are hidden; > brings the next.
test_narrow() {
  local session=narrow
  open_pane "$session" 41 || { fail "narrow: no shell in tmux"; return; }
  start_program "$session"
  timeout_seconds=$start_timeout eventually screen_has "$session" "Prob  Time" ||
    { fail "narrow: no frame"; show_screen "$session"; return; }
  send_keys "$session" hex:1b5b46
  # The name takes 13 of its 16 columns.
  local header row
  header="$(printf '%15s%6s%4s>%7s%6s' Team '' A Prob Time)"
  row="  1 $cyrillic$(printf '%4s%4s %5s%6s' '' +1 2 26)"
  if eventually screen_has "$session" "$header"$'\n'"$row"; then
    ok "narrow: the window keeps the rank, the name and the totals, and the first problem column with a mark"
  else
    fail "narrow: the pane shows:"
    show_screen "$session"
  fi
  send_keys "$session" '>'
  header="$(printf '%15s%6s<%4s%7s%6s' Team '' B Prob Time)"
  row="  1 $cyrillic$(printf '%4s %4s%5s%6s' '' + 2 26)"
  check "narrow: > brings the next problem column, the last, with a mark before it" \
    eventually screen_has "$session" "$header"$'\n'"$row"
  send_keys "$session" Escape Escape
  eventually screen_has "$session" "ended 0" || fail "narrow: Esc did not end the program"
  tm kill-session -t "$session"
}

started=$SECONDS
test_view
test_interrupt
test_find
test_narrow
echo "wine_console_test: $failures failed, $((SECONDS - started)) s"
[ "$failures" -eq 0 ]
