#!/usr/bin/env bash
# The program in a real terminal: a detached tmux pane of 120 x 50 under a UTF-8 locale.
# Checks what a person at that terminal sees and gets back: the screen's text and colours
# as the keys step the replay, the keys that must do nothing, control bytes in names masked,
# wide names lined up, and the terminal mode as it was before on every way the program ends.
#
# Usage: terminal_test.sh path/to/standings
#
# The pane's shell is dash because, unlike bash, it never puts back a terminal mode of its
# own after a job dies or stops: a mode that the program failed to restore stays there for
# `stty -g` to see. Screens are awaited by polling, never by fixed sleeps.
set -uo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 path/to/standings" >&2
  exit 2
fi
binary="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
here="$(cd "$(dirname "$0")" && pwd)"
for tool in tmux dash stty awk; do
  command -v "$tool" >/dev/null || { echo "terminal_test: needs $tool" >&2; exit 1; }
done

# The pane inherits this environment from the tmux server that the first command starts.
unset TMUX NO_COLOR LC_ALL LC_CTYPE
export LANG=C.UTF-8

work="$(mktemp -d "${TMPDIR:-/tmp}/standings-terminal.XXXXXX")"
socket="standings-terminal-$$"
tm() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
  tm kill-server 2>/dev/null
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$socket"  # the server leaves it behind
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

timeout_seconds=10
failures=0

ok() { echo "ok:   $*"; }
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
    sleep 0.02
  done
}

without_trailing_blank_lines() {
  awk '{ line[NR] = $0 } $0 != "" { last = NR } END { for (i = 1; i <= last; i++) print line[i] }'
}

# ---- The pane --------------------------------------------------------------------------

# The pane's text, trailing spaces and blank lines dropped.
screen() { tm capture-pane -p -t "$1" | sed 's/ *$//' | without_trailing_blank_lines; }
# One colour letter per character of the pane's text (colour_map.awk).
colours() {
  tm capture-pane -p -e -t "$1" | awk -f "$here/colour_map.awk" | sed 's/ *$//' |
    without_trailing_blank_lines
}
screen_is() { [ "$(screen "$1")" == "$2" ]; }
screen_ends_with() { [[ "$(screen "$1")" == *"$2" ]]; }
screen_has() {
  local text
  text="$(screen "$1")"
  shift
  for wanted in "$@"; do [[ $text == *"$wanted"* ]] || return 1; done
}
show_screen() { screen "$1" | sed 's/^/    | /'; }

pane_tty() { tm display -p -t "$1" '#{pane_tty}'; }
# True when the terminal's mode, read from outside, has every one of the given stty flags.
mode_has() {
  local flags
  flags=" $(stty -F "$1" -a | tr -s ' \n;' ' ') "
  shift
  for flag in "$@"; do [[ $flags == *" $flag "* ]] || return 1; done
}

# Opens session $1, a shell in directory $2.
open_pane() {
  tm new-session -d -s "$1" -x 120 -y 50 -c "$2" "env PS1='sh> ' dash -i" &&
    eventually screen_has "$1" 'sh>'
}

# C-j rather than Enter ends a line: it reaches the shell as a line end even when a broken
# program has left the terminal raw.
type_line() { tm send-keys -t "$1" -l "$2" && tm send-keys -t "$1" C-j; }

# Sends tmux key names; hex:1b4f43 sends those bytes.
send_keys() {
  local session=$1 key
  shift
  for key in "$@"; do
    if [[ $key == hex:* ]]; then
      local hex=${key#hex:} bytes=()
      while [ -n "$hex" ]; do
        bytes+=("${hex:0:2}")
        hex=${hex:2}
      done
      tm send-keys -t "$session" -H "${bytes[@]}"
    else
      tm send-keys -t "$session" "$key"
    fi
  done
}

# Starts the command in session $1 as the shell's foreground job, with the terminal mode
# before it saved in $work/$1.before, its pid in $work/$1.pid, and everything the pane
# shows from then on recorded in $work/$1.output. Sets `pid`.
start_program() {
  local session=$1
  shift
  tm send-keys -t "$session" -l "stty -g >$work/$session.before; sh -c 'echo \$\$ >\"\$0\"; exec \"\$@\"' $work/$session.pid $*"
  tm pipe-pane -t "$session" -o "cat >$work/$session.output"
  tm send-keys -t "$session" C-j
  eventually test -s "$work/$session.pid" || return 1
  pid="$(cat "$work/$session.pid")"
}

gone() { ! kill -0 "$1" 2>/dev/null; }
stopped() { [ "$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null)" == T ]; }

# Once the program has ended, has the shell save its exit status in $work/$1.status and the
# terminal mode in $work/$1.after.
collect_exit() {
  local session=$1
  eventually gone "$pid" || { fail "$session: the program did not end"; return 1; }
  type_line "$session" "s=\$?; stty -g >$work/$session.after; echo \$s >$work/$session.status"
  eventually test -s "$work/$session.status" ||
    { fail "$session: the shell did not take a command after the program"; return 1; }
}

same_file() { cmp -s "$1" "$2"; }
differs() { ! cmp -s "$1" "$2"; }
status_is() { [ "$(cat "$work/$1.status")" == "$2" ]; }

# ---- Fixtures --------------------------------------------------------------------------

# Three teams, two problems, eleven runs: after ten of them the screen is the one below.
mkdir -p "$work/practice"
cat >"$work/practice/runlog.txt" <<'EOF'
<?xml version="1.0" encoding="utf-8"?>
<contest id="practice" duration="18000">
<title>Practice Contest</title>
<users>
<user id="1" name="Alpha"/>
<user id="2" name="Beta"/>
<user id="3" name="Gamma"/>
</users>
<problems>
<problem id="1"/>
<problem id="2"/>
</problems>
<languages>
</languages>
<runs>
<run id="1" time="300" verdict="WA" user="2" problem="2" lang="1" score="0" x="" test="2"/>
<run id="2" time="600" verdict="OK" user="2" problem="2" lang="1" score="0" x="" test="0"/>
<run id="3" time="1000" verdict="WA" user="2" problem="1" lang="1" score="0" x="" test="4"/>
<run id="4" time="1200" verdict="WA" user="2" problem="1" lang="1" score="0" x="" test="5"/>
<run id="5" time="1800" verdict="OK" user="3" problem="1" lang="1" score="0" x="" test="0"/>
<run id="6" time="2000" verdict="WA" user="1" problem="2" lang="1" score="0" x="" test="1"/>
<run id="7" time="2100" verdict="WA" user="1" problem="2" lang="1" score="0" x="" test="7"/>
<run id="8" time="2700" verdict="OK" user="1" problem="1" lang="1" score="0" x="" test="0"/>
<run id="9" time="3590" verdict="OK" user="1" problem="2" lang="1" score="0" x="" test="0"/>
<run id="10" time="3700" verdict="WA" user="3" problem="2" lang="1" score="0" x="" test="3"/>
<run id="11" time="4000" verdict="OK" user="2" problem="1" lang="1" score="0" x="" test="0"/>
</runs>
EOF
run_count=11

after_ten_runs="
                                 Practice Contest
 Last success : 00:59:50 Alpha, B OK
 Last submit  : 01:01:40 Gamma, B WA On Test 3
 ----------------------------------------------------------------------------
           Team               A   B   Prob  Time
  1 Alpha                     +  +2    2   145
  2 Beta                     -2  +1    1    30
  2 Gamma                     +  -1    1    30

                                                                    61 of 300
                                                   Author: Velmorandiskaufen"

# Colours of the screen above, as line:first-last:letter; every other character is in the
# terminal's own colour.
after_ten_runs_colours=(
  "2:34-49:g"                # the contest name
  "6:1-48:y"                 # the whole header line
  "7:28-35:g"                # Alpha's two solved cells, fill included
  "8:28-31:r" "8:32-35:g"    # Beta: rejected A, solved B
  "9:28-31:g" "9:32-35:r"    # Gamma: solved A, rejected B
  "11:69-77:r"               # 61 of 300
)

# Paints each line of text $1 in "." and then the ranges given after it.
paint() {
  local text=$1 range line from to letter
  shift
  local -a lines
  local i
  mapfile -t lines <<<"$text"
  for ((i = 0; i < ${#lines[@]}; i++)); do
    lines[i]="$(printf '%*s' "${#lines[i]}" '' | tr ' ' '.')"
  done
  for range in "$@"; do
    IFS=':-' read -r line from to letter <<<"$range"
    local before=${lines[line - 1]}
    local painted
    painted="$(printf '%*s' $((to - from + 1)) '' | tr ' ' "$letter")"
    lines[line - 1]="${before:0:from-1}$painted${before:to}"
  done
  printf '%s\n' "${lines[@]}"
}

# The screen after n runs, as the program writes it to a file, which has the same text
# without the colours and the clearing. The screen after ten runs is checked against the
# text above on its own.
for ((n = 0; n <= run_count; n++)); do
  (cd "$work/practice" && head -c "$n" /dev/zero | tr '\0' M | "$binary") |
    tail -n 12 | sed 's/ *$//' >"$work/state.$n"
done
state() { cat "$work/state.$1"; }

# Waits until session $1 shows exactly the screen after $2 runs, and nothing else.
wait_state() {
  eventually screen_is "$1" "$(state "$2")" && return 0
  fail "$1: waited for the screen after $2 runs; the pane shows:"
  show_screen "$1"
  return 1
}

# ---- Keys, text and colours ------------------------------------------------------------

# Each row: keys sent, the number of runs the screen must then show, what it shows. The
# current count is 10 when the table starts. A key that must do nothing is followed by a
# step the other way, so that if it did step, the awaited screen never appears.
key_steps=(
  "Left|9|left arrow takes the last run back"
  "M|10|capital M steps forward"
  "K|9|capital K steps back"
  "m Left|8|small m does nothing"
  "k Right|9|small k does nothing"
  "C-Right|10|control with the right arrow goes a contest minute forward"
  "C-Left|9|control with the left arrow goes a contest minute back"
  "hex:1b5b313b3343 Left|8|the sequence ESC [ 1 ; 3 C (Alt with the right arrow) does nothing"
  "hex:1b4f43|9|ESC O C is the right arrow"
  "hex:1b4f44|8|ESC O D is the left arrow"
  "M-M Left|7|Alt with M (ESC M) does nothing"
  "M-K Right|8|Alt with K (ESC K) does nothing"
  "hex:1b4f4d Left|7|ESC O M is swallowed whole"
  "hex:1b5b4b Right|8|ESC [ K is swallowed whole"
  "F5 Left|7|a function key does nothing"
  "Right Right Right Right|11|the right arrow reaches the last run"
  "Right Left|10|the right arrow at the last run stays there"
  "Left Left Left Left Left Left Left Left Left Left|0|the left arrow reaches the start"
  "Left Right|1|the left arrow at the start stays there"
  "End|11|End applies every run"
  "Home Right|1|Home goes back to the start"
)

test_keys() {
  local session=keys
  open_pane "$session" "$work/practice" || { fail "keys: no shell in tmux"; return; }
  start_program "$session" "$binary" || { fail "keys: the program did not start"; return; }
  wait_state "$session" 0 || return
  ok "the first screen shows no run applied"
  check "the terminal is raw while the program runs (-icanon -echo, isig kept)" \
    mode_has "$(pane_tty "$session")" -icanon -echo isig

  local n
  for ((n = 1; n <= 10; n++)); do
    send_keys "$session" Right
    wait_state "$session" "$n" || return
  done
  ok "ten right arrows step through ten runs"
  check "after ten runs the screen reads exactly as written out above" \
    screen_is "$session" "$after_ten_runs"
  local expected_colours
  expected_colours="$(paint "$after_ten_runs" "${after_ten_runs_colours[@]}")"
  if [ "$(colours "$session")" == "$expected_colours" ]; then
    ok "contest name green, header yellow, solved cells green, rejected cells and footer red"
  else
    fail "colours after ten runs differ (r g y: bright red, green, yellow; .: normal):"
    diff <(echo "$expected_colours") <(colours "$session") | sed 's/^/    /'
  fi

  local row keys runs what
  for row in "${key_steps[@]}"; do
    IFS='|' read -r keys runs what <<<"$row"
    # shellcheck disable=SC2086  # one key per word
    send_keys "$session" $keys
    wait_state "$session" "$runs" || { fail "$what (keys: $keys)"; return; }
    ok "$what"
  done

  # Letters typed now must not be echoed: with Esc nothing is drawn again, so an echo
  # would stand between the last screen and the prompt.
  tm send-keys -t "$session" -l zq
  send_keys "$session" Escape
  if eventually screen_ends_with "$session" "$(state 1; echo 'sh>')"; then
    ok "Esc ends the program; the last screen stays, keys were not echoed, the prompt is back"
  else
    fail "after Esc the pane shows:"
    show_screen "$session"
  fi
  collect_exit "$session" || return
  check "Esc: exit status 0" status_is "$session" 0
  check "Esc: the terminal mode is restored" same_file "$work/$session.before" "$work/$session.after"
  tm kill-session -t "$session"
}

# ---- Terminal mode on every way out ----------------------------------------------------

# Each row: how the program is ended, the exit status the shell must see, and whether the
# terminal mode must be the one from before. The last row is a check of this test itself:
# a program that leaves the terminal raw must be caught.
exits=(
  "standings|key C-c|130|restored|Ctrl-C (SIGINT)"
  "standings|kill TERM|143|restored|SIGTERM"
  "standings|kill HUP|129|restored|SIGHUP"
  "leaves-raw|kill TERM|143|raw|a program that dies raw is caught"
)

test_exit() {
  local session=$1 program=$2 how=$3 status=$4 mode=$5 what=$6
  open_pane "$session" "$work/practice" || { fail "$what: no shell in tmux"; return; }
  if [ "$program" == standings ]; then
    start_program "$session" "$binary" || { fail "$what: the program did not start"; return; }
    wait_state "$session" 0 || return
    send_keys "$session" Right
    wait_state "$session" 1 || return
  else
    start_program "$session" sh -c "'stty raw -echo; exec sleep 600'" ||
      { fail "$what: the program did not start"; return; }
    eventually mode_has "$(pane_tty "$session")" -icanon -echo ||
      { fail "$what: the terminal never became raw"; return; }
  fi
  case $how in
    key*) send_keys "$session" "${how#key }" ;;
    kill*) kill -s "${how#kill }" "$pid" ;;
  esac
  collect_exit "$session" || return
  check "$what: exit status $status" status_is "$session" "$status"
  if [ "$mode" == restored ]; then
    check "$what: the terminal mode is restored" \
      same_file "$work/$session.before" "$work/$session.after"
  else
    check "$what: the terminal mode differs" \
      differs "$work/$session.before" "$work/$session.after"
  fi
  tm kill-session -t "$session"
}

# Ctrl-Z, a look at the mode while stopped, a change of mode by the shell, then fg.
test_stop() {
  local session=stop tty
  open_pane "$session" "$work/practice" || { fail "Ctrl-Z: no shell in tmux"; return; }
  start_program "$session" "$binary" || { fail "Ctrl-Z: the program did not start"; return; }
  wait_state "$session" 0 || return
  send_keys "$session" Right
  wait_state "$session" 1 || return
  tty="$(pane_tty "$session")"

  send_keys "$session" C-z
  eventually stopped "$pid" || { fail "Ctrl-Z: the program did not stop"; return; }
  ok "Ctrl-Z stops the program"
  # The shell changes the mode while the program is stopped; the program must give back
  # this new mode when it ends.
  type_line "$session" "stty -g >$work/$session.stopped; stty -echok; stty -g >$work/$session.changed"
  eventually test -s "$work/$session.changed" ||
    { fail "Ctrl-Z: the shell did not take commands"; show_screen "$session"; return; }
  check "Ctrl-Z: while stopped the terminal mode is the original one" \
    same_file "$work/$session.before" "$work/$session.stopped"
  check "Ctrl-Z: (the shell's change of mode took effect)" \
    differs "$work/$session.stopped" "$work/$session.changed"

  type_line "$session" fg
  wait_state "$session" 1 || { fail "fg: the screen is not drawn again"; return; }
  ok "fg: the screen is drawn again"
  check "fg: the terminal is raw again" mode_has "$tty" -icanon -echo isig
  tm send-keys -t "$session" -l zq
  send_keys "$session" Right
  wait_state "$session" 2 || { fail "fg: keys do not work"; return; }
  tm send-keys -t "$session" -l zq
  send_keys "$session" Escape
  if eventually screen_ends_with "$session" "$(state 2; echo 'sh>')"; then
    ok "fg: keys work and are not echoed; Esc ends the program"
  else
    fail "fg: after Esc the pane shows:"
    show_screen "$session"
  fi
  collect_exit "$session" || return
  check "fg: exit status 0" status_is "$session" 0
  check "fg: the mode set while stopped is the one restored at the end" \
    same_file "$work/$session.changed" "$work/$session.after"
  tm kill-session -t "$session"
}

# ---- Names: control bytes and wide characters ------------------------------------------

mkdir -p "$work/names"
{
  printf '<?xml version="1.0" encoding="utf-8"?>\n<contest id="names" duration="600">\n'
  printf '<title>Names</title>\n<users>\n'
  printf '<user id="1" name="Bell\aRing"/>\n'
  printf '<user id="2" name="Esc\033[31mRed"/>\n'
  printf '<user id="3" name="\033]2;pwned\aTitle"/>\n'
  printf '<user id="4" name="Команда Альфа"/>\n'
  printf '<user id="5" name="東京チーム"/>\n'
  printf '<user id="6" name="Zeta"/>\n'
  printf '</users>\n<problems>\n<problem id="1"/>\n</problems>\n<languages>\n</languages>\n<runs>\n'
  printf '<run id="1" time="60" verdict="WA" user="2" problem="1" lang="1" score="0" x="" test="1"/>\n'
  printf '</runs>\n'
} >"$work/names/runlog.txt"

# What reaches the terminal may hold line ends and these escape sequences, and no other
# control byte.
only_screen_controls() {
  ! LC_ALL=C sed -e 's/\x1b\[9[123]m//g' -e 's/\x1b\[0m//g' -e 's/\x1b\[H//g' \
    -e 's/\x1b\[[KJ]//g' -e 's/\x1b\[?1049[hl]//g' -e 's/\x1b\[?25[hl]//g' "$1" |
    LC_ALL=C tr -d '\r\n' | LC_ALL=C grep -q '[[:cntrl:]]'
}

# Every team row (one problem) takes 4 + 23 + 4 + 5 + 6 display columns.
rows_line_up() {
  local row
  while IFS= read -r row; do
    [ "$(printf '%s\n' "$row" | wc -L)" -eq 42 ] || { echo "    not 42 columns: $row"; return 1; }
  done < <(screen "$1" | grep '^  1 ')
}

test_names() {
  local session=names
  open_pane "$session" "$work/names" || { fail "names: no shell in tmux"; return; }
  start_program "$session" "$binary" || { fail "names: the program did not start"; return; }
  eventually screen_has "$session" "Author: Velmorandiskaufen" || { fail "names: no screen"; return; }
  send_keys "$session" Right
  eventually screen_has "$session" "Esc?[31mRed, A WA On Test 1" "Author: Velmorandiskaufen" ||
    { fail "names: no step"; show_screen "$session"; return; }
  tm pipe-pane -t "$session"

  local name cell
  for name in "Bell?Ring|." "Esc?[31mRed|-1" "?]2;pwned?Title|."; do
    cell=${name#*|}
    name=${name%|*}
    check "control bytes in a name are shown as ?: $name" \
      screen_has "$session" "$(printf '  1 %-23s%4s%5s%6s' "$name" "$cell" 0 0)"
  done
  check "no control byte of a name reaches the terminal" only_screen_controls "$work/$session.output"
  check "a name cannot set the terminal's title" \
    test "$(tm display -p -t "$session" '#{pane_title}')" != pwned
  local esc_row
  esc_row="$(screen "$session" | grep -n '^  1 Esc' | cut -d: -f1)"
  check "an escape sequence in a name colours nothing; its rejected cell is red" \
    test "$(colours "$session" | sed -n "${esc_row}p")" == "$(paint "$(printf '%42s' '')" "1:28-31:r")"
  check "UTF-8 names are shown as they are" screen_has "$session" "  1 Команда Альфа" "  1 東京チーム"
  check "UTF-8 names are padded by display columns: every row lines up" rows_line_up "$session"

  send_keys "$session" Escape
  collect_exit "$session" || return
  check "names: exit status 0" status_is "$session" 0
  tm kill-session -t "$session"
}

# ---- Run -------------------------------------------------------------------------------

started=$SECONDS
test_keys
number=0
for row in "${exits[@]}"; do
  IFS='|' read -r program how status mode what <<<"$row"
  number=$((number + 1))
  test_exit "exit$number" "$program" "$how" "$status" "$mode" "$what"
done
test_stop
test_names

echo "terminal_test: $failures failed, $((SECONDS - started)) s"
[ "$failures" -eq 0 ]
