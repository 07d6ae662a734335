#!/usr/bin/env bash
# The program in a real terminal: detached tmux panes under a UTF-8 locale (one under the C
# locale). Checks what a person at that terminal sees and gets back: the screen's text and
# colours as the keys step the replay, the keys that must do nothing, the full-screen view of
# a contest larger than the window (scrolling, resizing, the last view left on the normal
# screen), play, control bytes in names masked, names lined up, and the terminal given back
# as it was (mode, colour, cursor, the normal screen and its scrollback) on every way the
# program ends, even when it is stopped in the middle of a load or of a huge screen.
#
# Usage: terminal_test.sh path/to/standings
#
# The pane's shell is dash because, unlike bash, it never puts back a terminal mode of its
# own after a job dies or stops: a mode that the program failed to restore stays there for
# `stty -g` to see. Screens are awaited by polling, never by fixed sleeps; the only waits of
# a fixed length are the ones that show that something does NOT happen.
set -uo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 path/to/standings" >&2
  exit 2
fi
binary="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
here="$(cd "$(dirname "$0")" && pwd)"
for tool in tmux dash stty awk truncate iconv; do
  command -v "$tool" >/dev/null || { echo "terminal_test: needs $tool" >&2; exit 1; }
done

# The pane inherits this environment from the tmux server that the first command starts.
unset TMUX NO_COLOR LC_ALL LC_CTYPE ESCDELAY
export LANG=C.UTF-8
# SIGQUIT and the crash signals dump core by default: not into the test's directories.
ulimit -c 0

# The physical path: it is compared with the links in /proc/PID/fd.
work="$(cd "$(mktemp -d "${TMPDIR:-/tmp}/standings-terminal.XXXXXX")" && pwd -P)"
socket="standings-terminal-$$"
# shellcheck source=tmux_server.sh
source "$here/tmux_server.sh"

timeout_seconds=10
# shellcheck source=../check_helpers.sh
source "$here/../check_helpers.sh"


# ---- The pane --------------------------------------------------------------------------

# The pane's text as shown, trailing spaces and blank lines dropped.
raw_screen() { tm capture-pane -p -t "$1" | sed 's/ *$//' | without_trailing_blank_lines; }
# The same without what the view adds (board_only, check_helpers.sh).
screen() { raw_screen "$1" | board_only | sed 's/ *$//' | without_trailing_blank_lines; }
# The same with the pane's scrollback above it.
scrollback() {
  tm capture-pane -p -S - -t "$1" | board_only | sed 's/ *$//' | without_trailing_blank_lines
}
scrollback_has() { [[ "$(scrollback "$1")" == *"$2"* ]]; }
scrollback_ends_with() { [[ "$(scrollback "$1")" == *"$2" ]]; }
# One colour letter per character of the pane's text (colour_map.awk, which counts bytes:
# the view's own characters other than ASCII are made one byte first).
colours() {
  tm capture-pane -p -e -t "$1" | LC_ALL=C sed -e 's/\xc2\xb7/*/g' -e 's/\xe2\x96\xb2/^/g' -e 's/\xe2\x96\xbc/v/g' |
    awk -f "$here/colour_map.awk" | sed 's/ *$//' | without_trailing_blank_lines
}
screen_is() { [ "$(screen "$1")" == "$2" ]; }
raw_screen_is() { [ "$(raw_screen "$1")" == "$2" ]; }
screen_ends_with() { [[ "$(screen "$1")" == *"$2" ]]; }
screen_has() {
  local text
  text="$(screen "$1")"
  shift
  for wanted in "$@"; do [[ $text == *"$wanted"* ]] || return 1; done
}
show_screen() { screen "$1" | sed 's/^/    | /'; }
# Line $2 of the pane, trailing spaces dropped.
screen_line() { screen "$1" | sed -n "$2p"; }

pane_tty() { tm display -p -t "$1" '#{pane_tty}'; }
pane_flag() { tm display -p -t "$1" "#{$2}"; }
cursor_visible() { [ "$(pane_flag "$1" cursor_flag)" == 1 ]; }
on_normal_screen() { [ "$(pane_flag "$1" alternate_on)" == 0 ]; }
on_alternate_screen() { [ "$(pane_flag "$1" alternate_on)" == 1 ]; }

# True when the terminal's mode, read from outside, has every one of the given stty flags.
mode_has() {
  local flags
  flags=" $(stty -F "$1" -a | tr -s ' \n;' ' ') "
  shift
  for flag in "$@"; do [[ $flags == *" $flag "* ]] || return 1; done
}
# True when session $1's terminal mode, read from outside, is the one saved in file $2.
mode_is() { [ "$(stty -F "$(pane_tty "$1")" -g)" == "$(cat "$2")" ]; }

# Opens session $1, a shell in directory $2, in a window of $3 columns and $4 rows (120 x 50
# when not given), with the environment variables given after them (NAME=value). Everything
# the pane shows is recorded in $work/$1.output until close_pane.
open_pane() {
  local session=$1 directory=$2 columns=${3:-120} rows=${4:-50}
  shift $(($# < 4 ? $# : 4))
  tm new-session -d -s "$session" -x "$columns" -y "$rows" -c "$directory" \
    "env $* PS1='sh> ' dash -i" &&
    tm pipe-pane -t "$session" "cat >$work/$session.output; : >$work/$session.recorded" &&
    eventually screen_has "$session" 'sh>'
}

recordings=0
clearing_found=()
# Ends the recording and the session. Nothing may ever clear the normal screen or its
# scrollback: the recording must hold no ESC [ 2 J, ESC [ 3 J or ESC c.
close_pane() {
  local session=$1
  tm pipe-pane -t "$session"
  if eventually test -e "$work/$session.recorded"; then
    recordings=$((recordings + 1))
    LC_ALL=C grep -q $'\e\\[[23]J\\|\ec' "$work/$session.output" && clearing_found+=("$session")
  fi
  tm kill-session -t "$session"
}

# C-j rather than Enter ends a line: it reaches the shell as a line end even when a broken
# program has left the terminal raw.
type_line() { tm send-keys -t "$1" -l "$2" && tm send-keys -t "$1" C-j; }

# shellcheck source=send_keys.sh
source "$here/send_keys.sh"

# Starts the command line (the rest of the arguments, as typed: redirections work) in
# session $1 as the shell's foreground job, with the terminal mode before it saved in
# $work/$1.before and its pid in $work/$1.pid. Sets `pid` and `tty`.
start_program() {
  local session=$1
  shift
  rm -f "$work/$session.pid" "$work/$session.status"
  type_line "$session" "stty -g >$work/$session.before; sh -c 'echo \$\$ >\"\$0\"; exec \"\$@\"' $work/$session.pid $*"
  eventually test -s "$work/$session.pid" || return 1
  pid="$(cat "$work/$session.pid")"
  tty="$(pane_tty "$session")"
}

# A process that has died is gone even before its parent has collected it.
gone() { [ ! -e "/proc/$1" ] || [ "$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null)" == Z ]; }
stopped() { [ "$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null)" == T ]; }
# True when process $1 ends within $2 milliseconds from now.
gone_within() {
  local until_us=$(($(now_us) + $2 * 1000))
  until gone "$1"; do
    [ "$(now_us)" -gt "$until_us" ] && return 1
    sleep 0.01
  done
}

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
mode_restored() { same_file "$work/$1.before" "$work/$1.after"; }

# What the shell prints after the program is in the terminal's own colour: the line typed,
# its output and the prompt hold no colour at all.
plain_after() {
  type_line "$1" "echo plain-text"
  eventually screen_ends_with "$1" $'\nplain-text\nsh>' || return 1
  ! colours "$1" | tail -n 3 | grep -q '[^.]'
}

# The terminal as it was before the program: its mode, the normal screen, the cursor shown,
# the colour normal. Run after collect_exit.
check_given_back() {
  local session=$1 what=$2
  check "$what: the terminal mode is restored" mode_restored "$session"
  check "$what: the normal screen is shown" on_normal_screen "$session"
  check "$what: the cursor is visible" cursor_visible "$session"
  check "$what: what comes after is not coloured" plain_after "$session"
}

# ---- Contests --------------------------------------------------------------------------

# Writes a contest to file $1: $2 teams named "Team N", $3 problems, $4 runs spread evenly
# over five hours (several a minute when there are thousands), about four in ten accepted.
make_contest() {
  awk -v teams="$2" -v problems="$3" -v runs="$4" 'BEGIN {
    srand(7)
    print "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
    print "<contest id=\"big\" duration=\"18000\">"
    print "<title>Big Contest</title>"
    print "<users>"
    for (t = 1; t <= teams; t++) printf "<user id=\"%d\" name=\"Team %d\"/>\n", t, t
    print "</users>"
    print "<problems>"
    for (p = 1; p <= problems; p++) printf "<problem id=\"%d\"/>\n", p
    print "</problems>"
    print "<languages>"
    print "</languages>"
    print "<runs>"
    for (r = 1; r <= runs; r++) {
      printf "<run id=\"%d\" time=\"%d\" verdict=\"%s\" user=\"%d\" problem=\"%d\" lang=\"1\" score=\"0\" x=\"\" test=\"%d\"/>\n",
        r, int(r * 18000 / (runs + 1)), rand() < 0.4 ? "OK" : "WA", 1 + int(rand() * teams),
        1 + int(rand() * problems), 1 + int(rand() * 20)
    }
    print "</runs>"
  }' >"$1"
}

# The frame that a window of $2 rows and $3 columns shows at scroll offset $4, made from the
# whole screen in file $1 (as written to a file; ASCII only; rank and names in 27 columns):
# if the screen fits, all of it; otherwise the 6 lines above the table and the 3 below it
# stay and the team rows between start at the offset, held within the last page; every line
# cut at the window's width. Where the problem columns do not all fit, $6 of the $7 of them
# show from the $5th on (from 0): in the header a "<" before them when some are hidden
# there, a ">" after them when some are hidden after, a blank in those places in the rows,
# and the totals after them; and the names have $8 columns (16 unless told; every name is
# shorter).
frame_of() {
  awk -v rows="$2" -v columns="$3" -v offset="$4" -v first="${5:-}" -v shown="${6:-}" \
    -v problems="${7:-}" -v names="${8:-16}" '
    function show(text) {
      text = substr(text, 1, columns)
      sub(/ +$/, "", text)
      print text
    }
    function cut(text, header) {
      if (shown == "") return text
      return substr(text, 1, 4 + names) " " (first > 0 ? (header ? "<" : " ") : "") \
        substr(text, 28 + 4 * first, 4 * shown) \
        (first + shown < problems ? (header ? ">" : " ") : "") substr(text, 28 + 4 * problems)
    }
    { line[NR] = $0 }
    END {
      for (i = 6; i <= NR - 3; i++) line[i] = cut(line[i], i == 6)
      if (NR <= rows) {
        for (i = 1; i <= NR; i++) show(line[i])
        exit
      }
      teams = NR - 9
      page = rows - 9
      if (offset > teams - page) offset = teams - page
      for (i = 1; i <= 6; i++) show(line[i])
      for (i = 7 + offset; i < 7 + offset + page; i++) show(line[i])
      for (i = NR - 2; i <= NR; i++) show(line[i])
    }' "$1" | without_trailing_blank_lines
}

# Waits until session $1 shows exactly the text $2; says what it shows if it never does.
wait_screen() {
  local session=$1 expected=$2 what=$3
  eventually screen_is "$session" "$expected" && return 0
  fail "$session: waited for $what; the differences (< expected, > shown):"
  diff <(echo "$expected") <(screen "$session") | head -n 20 | sed 's/^/    /'
  return 1
}

# ---- The practice contest --------------------------------------------------------------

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

# The same screen as the view shows it in a window of 120 columns: the title centred and the
# rule across the window, under the table how many teams solved each problem, and before
# the minute figures where the replay stands.
after_ten_runs_view="
$(printf '%52s' '')Practice Contest
 Last success : 00:59:50 Alpha, B OK
 Last submit  : 01:01:40 Gamma, B WA On Test 3
 $(printf '%118s' '' | tr ' ' -)
           Team               A   B   Prob  Time
  1 Alpha                     +  +2    2   145
  2 Beta                     -2  +1    1    30
  2 Gamma                     +  -1    1    30
                    solved    2   2
                                              run 10 of 11 · minute 61 of 300
                                                   Author: Velmorandiskaufen"

# Colours of the view above, as line:first-last:letter; every other character is in the
# terminal's own colour.
after_ten_runs_colours=(
  "2:53-68:g"                # the contest name
  "6:1-48:y"                 # the whole header line
  "7:28-35:g"                # Alpha's two solved cells, fill included
  "8:28-31:r" "8:33-35:f"    # Beta: rejected A, the first to solve B
  "9:5-26:b"                 # Gamma, whose run was the last applied, in bold
  "9:29-31:f" "9:32-35:r"    # Gamma: the first to solve A, rejected B
  "10:5-35:y"                # the teams that solved each problem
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

# The screen after n runs of the contest in directory $1, as the program writes it to a file
# when keys come from a pipe: the same text as on the terminal, where the whole screen fits,
# without the colours. The screen after ten runs of the practice contest is checked against
# the text above on its own.
write_states() {
  local directory=$1 runs=$2 screen_lines=$3 n
  for ((n = 0; n <= runs; n++)); do
    (cd "$work/$directory" && head -c "$n" /dev/zero | tr '\0' M | "$binary") |
      tail -n "$screen_lines" | sed 's/ *$//' >"$work/$directory.state.$n"
  done
}
write_states practice "$run_count" 12
state() { cat "$work/practice.state.$1"; }

# Waits until session $1 shows exactly the screen after $2 runs (of the contest in directory
# $3, the practice contest when not given), and nothing else.
wait_state() {
  eventually screen_is "$1" "$(cat "$work/${3:-practice}.state.$2")" && return 0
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
  "C-Right|10|control with the right arrow goes on to the next submission's minute"
  "C-Left|9|control with the left arrow goes back to the start of the last applied submission's minute"
  "S-Right|10|shift with the right arrow goes on to the next submission's minute"
  "S-Left|9|shift with the left arrow goes back to the start of the last applied submission's minute"
  "hex:1b5b313b3343 Left|8|the sequence ESC [ 1 ; 3 C (Alt with the right arrow) does nothing"
  "hex:1b4f43|9|ESC O C is the right arrow"
  "hex:1b4f44|8|ESC O D is the left arrow"
  "M-M Left|7|Alt with M (ESC M) does nothing"
  "M-K Right|8|Alt with K (ESC K) does nothing"
  "hex:1b4f4d Left|7|ESC O M is swallowed whole"
  "hex:1b5b4b Right|8|ESC [ K is swallowed whole"
  "F5 Left|7|a function key does nothing"
  "Up Down PPage NPage C-Home C-End Left|6|the scroll keys do nothing when the table fits"
  "Right Right Right Right Right|11|the right arrow reaches the last run"
  "Right Left|10|the right arrow at the last run stays there"
  "C-Right Left|10|a minute forward at the last run stays there"
  "Left Left Left Left Left Left Left Left Left Left|0|the left arrow reaches the start"
  "Left Right|1|the left arrow at the start stays there"
  "Home C-Left Right|1|a minute back at the start stays there"
  "End|11|End applies every run"
  "Home|0|Home goes back to the start"
  "End Home Right|1|Home after End goes back to the start"
)

test_keys() {
  local session=keys
  open_pane "$session" "$work/practice" || { fail "keys: no shell in tmux"; return; }
  start_program "$session" "$binary" || { fail "keys: the program did not start"; return; }
  wait_state "$session" 0 || return
  ok "the first screen shows no run applied"
  check "the terminal is raw while the program runs (-icanon -echo, isig kept)" \
    mode_has "$tty" -icanon -echo isig
  check "the view is on the alternate screen, the cursor hidden" \
    eval "on_alternate_screen $session && ! cursor_visible $session"

  local n
  for ((n = 1; n <= 10; n++)); do
    send_keys "$session" Right
    wait_state "$session" "$n" || return
  done
  ok "ten right arrows step through ten runs"
  check "after ten runs the screen reads exactly as written out above" \
    screen_is "$session" "$after_ten_runs"
  check "after ten runs the view reads exactly as written out above" \
    raw_screen_is "$session" "$after_ten_runs_view"
  local expected_colours
  expected_colours="$(paint "$after_ten_runs_view" "${after_ten_runs_colours[@]}")"
  if [ "$(colours "$session")" == "$expected_colours" ]; then
    ok "contest name green, header and counts yellow, solved cells green, first solves on green, the last team bold, rejected cells and footer red"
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
  tm send-keys -t "$session" -l zw
  send_keys "$session" Escape
  if eventually screen_ends_with "$session" "$(state 1; echo 'sh>')"; then
    ok "Esc ends the program; the last screen stays, keys were not echoed, the prompt is back"
  else
    fail "after Esc the pane shows:"
    show_screen "$session"
  fi
  collect_exit "$session" || return
  check "Esc: exit status 0" status_is "$session" 0
  check_given_back "$session" Esc
  close_pane "$session"
}

# Runs that share minutes: a minute forward applies every run up to the next run's minute,
# a minute back takes back every run of the last applied run's minute.
mkdir -p "$work/minutes"
{
  sed -n '1,/<runs>/p' "$work/practice/runlog.txt"
  for time in 60 61 119 120 300 359 1000; do
    echo "<run id=\"$time\" time=\"$time\" verdict=\"WA\" user=\"1\" problem=\"1\" lang=\"1\" score=\"0\" x=\"\" test=\"1\"/>"
  done
  echo '</runs>'
} >"$work/minutes/runlog.txt"
write_states minutes 7 12

# Each row: keys, the runs then applied, what it shows. Run times: 60 61 119 | 120 | 300 359
# | 1000 seconds, minutes 1 1 1 | 2 | 5 5 | 16.
minute_steps=(
  "C-Right|3|a minute forward applies every run of the next run's minute"
  "C-Right|4|the next minute"
  "S-Right|6|shift does the same"
  "C-Left|4|a minute back takes back every run of the last applied run's minute"
  "S-Left|3|shift does the same"
  "C-Left|0|back to the start"
  "End C-Left|6|a minute back from the end"
  "Left C-Right|6|a minute forward from the middle of a minute ends that minute"
  "Left C-Left|4|a minute back from the middle of a minute takes back its applied runs"
)

test_minutes() {
  local session=minutes row keys runs what
  open_pane "$session" "$work/minutes" || { fail "minutes: no shell in tmux"; return; }
  start_program "$session" "$binary" || { fail "minutes: the program did not start"; return; }
  wait_state "$session" 0 minutes || return
  for row in "${minute_steps[@]}"; do
    IFS='|' read -r keys runs what <<<"$row"
    # shellcheck disable=SC2086  # one key per word
    send_keys "$session" $keys
    wait_state "$session" "$runs" minutes || { fail "minutes: $what (keys: $keys)"; return; }
    ok "minutes: $what"
  done
  send_keys "$session" Escape
  collect_exit "$session" || return
  check "minutes: exit status 0" status_is "$session" 0
  close_pane "$session"
}

# ---- The terminal given back on every way out ------------------------------------------

# Keys for the way out "input ends": keys from a file, which ends after them.
printf 'M' >"$work/keys.one-step"

# Each row: the program, how it is ended, the exit status the shell must see, what must be
# given back, and whether the last view stays on the normal screen (written, none, any).
# The last rows are checks of this test itself: a program that leaves the terminal raw, or
# coloured with the cursor hidden, must be caught.
exits=(
  "standings|key Escape|0|restored|written|Esc"
  "standings|key q|0|restored|written|q, as Esc"
  "standings|input ends|0|restored|written|end of input (keys from a file)"
  "standings|key C-c|130|restored|written|Ctrl-C (SIGINT)"
  "standings|kill TERM|143|restored|written|SIGTERM"
  "standings|kill HUP|129|restored|none|SIGHUP"
  "standings|key C-\\|131|restored|any|Ctrl-\\ (SIGQUIT)"
  "standings|kill USR1|138|restored|any|SIGUSR1"
  "leaves-raw|kill TERM|143|raw|any|a program that dies raw is caught"
  "leaves-coloured|kill TERM|143|coloured|any|a program that dies in red, the cursor hidden, is caught"
)

# True when session $1 shows the screen after $2 runs followed by the prompt, with at most
# one line between them (the shell's word on the signal, such as "Terminated").
last_view_then_prompt() {
  local text view
  text="$(screen "$1")"
  view="$(state "$2")"
  [[ $text == *"$view"$'\nsh>' ]] && return 0
  local before_prompt=${text%$'\n'*}
  [[ ${text##*$'\n'} == 'sh>' && ${before_prompt%$'\n'*} == *"$view" ]]
}

test_exit() {
  local session=$1 program=$2 how=$3 status=$4 given_back=$5 last_view=$6 what=$7
  open_pane "$session" "$work/practice" || { fail "$what: no shell in tmux"; return; }
  case $program in
    standings)
      if [ "$how" == "input ends" ]; then
        start_program "$session" "$binary" "<$work/keys.one-step" ||
          { fail "$what: the program did not start"; return; }
      else
        start_program "$session" "$binary" || { fail "$what: the program did not start"; return; }
        wait_state "$session" 0 || return
        send_keys "$session" Right
        wait_state "$session" 1 || return
      fi
      ;;
    leaves-raw)
      start_program "$session" sh -c "'stty raw -echo; exec sleep 600'" ||
        { fail "$what: the program did not start"; return; }
      eventually mode_has "$tty" -icanon -echo ||
        { fail "$what: the terminal never became raw"; return; }
      ;;
    leaves-coloured)
      start_program "$session" sh -c "'printf \"\\033[91m\\033[?25l\"; exec sleep 600'" ||
        { fail "$what: the program did not start"; return; }
      eventually eval "! cursor_visible $session" ||
        { fail "$what: the cursor was never hidden"; return; }
      ;;
  esac
  case $how in
    key*) send_keys "$session" "${how#key }" ;;
    kill*) kill -s "${how#kill }" "$pid" ;;
  esac
  eventually gone "$pid" || { fail "$what: the program did not end"; return; }
  case $last_view in
    written)
      check "$what: the last view stays on the normal screen, the prompt after it" \
        eventually last_view_then_prompt "$session" 1
      ;;
    none)
      eventually screen_ends_with "$session" 'sh>'
      check "$what: no view is written on the normal screen" \
        eval "! screen_has $session Velmorandiskaufen"
      ;;
  esac
  collect_exit "$session" || return
  check "$what: exit status $status" status_is "$session" "$status"
  case $given_back in
    restored) check_given_back "$session" "$what" ;;
    raw)
      check "$what: the terminal mode differs" differs "$work/$session.before" "$work/$session.after"
      ;;
    coloured)
      check "$what: the cursor is hidden" eval "! cursor_visible $session"
      check "$what: what comes after is coloured" eval "! plain_after $session"
      ;;
  esac
  close_pane "$session"
}

# Ctrl-Z, a look at the terminal while stopped, a change of mode by the shell, then fg.
test_stop() {
  local session=stop
  open_pane "$session" "$work/practice" || { fail "Ctrl-Z: no shell in tmux"; return; }
  start_program "$session" "$binary" || { fail "Ctrl-Z: the program did not start"; return; }
  wait_state "$session" 0 || return
  send_keys "$session" Right
  wait_state "$session" 1 || return

  send_keys "$session" C-z
  eventually stopped "$pid" || { fail "Ctrl-Z: the program did not stop"; return; }
  ok "Ctrl-Z stops the program"
  check "Ctrl-Z: while stopped the normal screen is shown, the cursor visible" \
    eval "on_normal_screen $session && cursor_visible $session"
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
  check "fg: back on the alternate screen, the cursor hidden" \
    eval "on_alternate_screen $session && ! cursor_visible $session"
  tm send-keys -t "$session" -l zw
  send_keys "$session" Right
  wait_state "$session" 2 || { fail "fg: keys do not work"; return; }
  tm send-keys -t "$session" -l zw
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
  check "fg: the cursor is visible at the end" cursor_visible "$session"
  close_pane "$session"
}

# A terminal that does not turn line feeds into CR LF (stty -onlcr): the program's own mode
# does, or every line of whole screens would begin where the one above it ended. Each row:
# the environment, what shows the screens.
inherited_onlcr=(
  "|the full-screen view"
  "TERM=dumb|whole screens (TERM=dumb)"
)

test_inherited_onlcr() {
  local session=$1 environment=$2 what="-onlcr, $3"
  open_pane "$session" "$work/practice" || { fail "$what: no shell in tmux"; return; }
  type_line "$session" "stty -onlcr"
  eventually mode_has "$(pane_tty "$session")" -onlcr || { fail "$what: stty did not take"; return; }
  start_program "$session" env "$environment" "$binary" ||
    { fail "$what: the program did not start"; return; }
  eventually screen_ends_with "$session" "$(state 0)" || { fail "$what: no first screen"; show_screen "$session"; return; }
  send_keys "$session" Right
  if eventually screen_ends_with "$session" "$(state 1)"; then
    ok "$what: the screens stand as they should, line under line"
  else
    fail "$what: the screen after a step is not the one it should be:"
    show_screen "$session"
  fi
  send_keys "$session" Escape
  check "$what: the last view stays, the prompt after it" \
    eventually screen_ends_with "$session" "$(state 1; echo 'sh>')"
  collect_exit "$session" || return
  check "$what: exit status 0" status_is "$session" 0
  check "$what: the mode is given back as it was, -onlcr" mode_restored "$session"
  close_pane "$session"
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
  printf '<user id="7" name="Bad\377Byte"/>\n'
  printf '<user id="8" name="Cut\320Short"/>\n'
  printf '</users>\n<problems>\n<problem id="1"/>\n</problems>\n<languages>\n</languages>\n<runs>\n'
  printf '<run id="1" time="60" verdict="WA" user="2" problem="1" lang="1" score="0" x="" test="1"/>\n'
  printf '</runs>\n'
} >"$work/names/runlog.txt"

# What reaches the terminal may hold line ends and these escape sequences, and no other
# control byte.
only_screen_controls() {
  ! LC_ALL=C sed -e 's/\x1b\[9[123]m//g' -e 's/\x1b\[0m//g' -e 's/\x1b\[H//g' \
    -e 's/\x1b\[1m//g' -e 's/\x1b\[97;42m//g' \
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

  local name cell
  for name in "Bell?Ring|." "Esc?[31mRed|-1" "?]2;pwned?Title|." "Bad?Byte|." "Cut?Short|."; do
    cell=${name#*|}
    name=${name%|*}
    check "control bytes and bytes that do not decode are shown as ?: $name" \
      screen_has "$session" "$(printf '  1 %-23s%4s%5s%6s' "$name" "$cell" 0 0)"
  done
  check "a name cannot set the terminal's title" \
    test "$(tm display -p -t "$session" '#{pane_title}')" != pwned
  local esc_row
  esc_row="$(screen "$session" | grep -n '^  1 Esc' | cut -d: -f1)"
  check "an escape sequence in a name colours nothing; its rejected cell is red, the name bold" \
    test "$(colours "$session" | sed -n "${esc_row}p")" == "$(paint "$(printf '%42s' '')" "1:5-26:b" "1:28-31:r")"
  check "UTF-8 names are shown as they are" screen_has "$session" "  1 Команда Альфа" "  1 東京チーム"
  check "UTF-8 names are padded by display columns: every row lines up" rows_line_up "$session"

  send_keys "$session" Escape
  collect_exit "$session" || return
  check "names: exit status 0" status_is "$session" 0
  tm pipe-pane -t "$session"
  eventually test -e "$work/$session.recorded"
  check "no control byte of a name reaches the terminal" only_screen_controls "$work/$session.output"
  check "what reaches the terminal is valid UTF-8" \
    eval "iconv -f UTF-8 -t UTF-8 $work/$session.output >/dev/null 2>&1"
  close_pane "$session"
}

# ---- The full-screen view --------------------------------------------------------------

# 300 teams: far more than a window of 50 rows holds (6 + 300 + 3 lines). 20 problems make
# rows of 118 columns, cut in a window of 100. 600 runs, two a minute: at the end some 130
# teams have solved nothing and share one rank, over the last pages, where a rank counted
# from the top of the page would show. Names are at most 22 columns wide, so the lined-up
# names take the room they take on a file, and the screen that --runs writes to a file is,
# line for line, what the view must show.
big_runs=600
mkdir -p "$work/big"
make_contest "$work/big/runlog.txt" 300 20 "$big_runs"
for runs in 0 3 $((big_runs - 1)) "$big_runs"; do
  "$binary" --runs "$runs" "$work/big/runlog.txt" >"$work/big.runs.$runs"
done

# Waits until session $1 shows the frame after $2 runs at scroll offset $3 in a window of
# $4 columns and $5 rows (200 x 50 when not given), with $7 problem columns from the $6th
# (all of them when not given).
wait_frame() {
  local columns=${4:-200} rows=${5:-50}
  wait_screen "$1" "$(frame_of "$work/big.runs.$2" "$rows" "$columns" "$3" "${6:-}" "${7:-}" 20)" \
    "the frame after $2 runs at offset $3 in ${columns}x$rows${6:+ from problem $6}"
}

# Each row: keys, the scroll offset then shown (all runs applied; 41 rows a page, the last
# page at 259), what it shows. A key that must do nothing is followed by one that moves.
scroll_steps=(
  "NPage|41|Page Down shows the next page, every row with its own rank"
  "NPage|82|Page Down again"
  "Down|83|Down scrolls a row"
  "Up Up|81|Up scrolls a row back"
  "PPage|40|Page Up shows the page before"
  "PPage Down|1|Page Up stops at the first page"
  "Up Up Down|1|Up at the first page stays there"
  "C-End|259|Ctrl+End shows the last page"
  "Down Up|258|Down at the last page stays there"
  "Down NPage Up|258|Page Down at the last page stays there"
  "C-Home|0|Ctrl+Home shows the first page"
  "C-End|259|(the last page again)"
)

test_full_screen() {
  local session=full row keys offset what
  open_pane "$session" "$work/big" 200 50 || { fail "full screen: no shell in tmux"; return; }
  # Earlier output, enough to have gone up into the scrollback.
  type_line "$session" "seq -f 'earlier %g' 60"
  eventually screen_has "$session" 'earlier 60' || { fail "full screen: no earlier output"; return; }
  start_program "$session" "$binary" || { fail "full screen: the program did not start"; return; }

  wait_frame "$session" 0 0 || return
  ok "full screen: the first frame shows the contest name, both summary lines, the header and rank 1 on top, the footer at the bottom"
  check "full screen: the frame is on the alternate screen" on_alternate_screen "$session"
  send_keys "$session" Right Right Right
  wait_frame "$session" 3 0 || return
  ok "full screen: after steps the leaders are shown"
  send_keys "$session" End
  wait_frame "$session" "$big_runs" 0 || return
  ok "full screen: after End the leaders are shown"

  for row in "${scroll_steps[@]}"; do
    IFS='|' read -r keys offset what <<<"$row"
    # shellcheck disable=SC2086  # one key per word
    send_keys "$session" $keys
    wait_frame "$session" "$big_runs" "$offset" || { fail "full screen: $what (keys: $keys)"; return; }
    ok "full screen: $what"
  done

  send_keys "$session" Left
  wait_frame "$session" $((big_runs - 1)) 259 || return
  ok "full screen: the scroll offset stays where it was when a run is taken back"
  send_keys "$session" Right
  wait_frame "$session" "$big_runs" 259 || return

  # 100 columns: not every problem fits with the names at 16 columns, so the names keep 16:
  # rank and name 21, the totals and the move marks 16, a mark 1: 15 of the 20 problem
  # columns; 15 between two marks too.
  tm resize-window -t "$session" -x 100 -y 30
  wait_frame "$session" "$big_runs" 259 100 30 0 15 || return
  ok "full screen: a narrower window is drawn again at its size, the totals kept, the problem columns cut with a mark"
  send_keys "$session" C-End
  wait_frame "$session" "$big_runs" 279 100 30 0 15 || return
  ok "full screen: in the smaller window the last page begins lower"
  local row first shown
  for row in ">|1|15|> brings a hidden column" "S-NPage|5|15|Shift+Page Down shows the last page of columns" \
    ">|5|15|> at the last column stays there" "<|4|15|< takes a column back" \
    "S-PPage|0|15|Shift+Page Up goes back a page of columns, to the first" \
    "< Up|0|15|< at the first column stays there"; do
    IFS='|' read -r keys first shown what <<<"$row"
    # shellcheck disable=SC2086  # one key per word
    send_keys "$session" $keys
    wait_frame "$session" "$big_runs" "$([ "$keys" == "< Up" ] && echo 278 || echo 279)" 100 30 \
      "$first" "$shown" || { fail "full screen: $what (keys: $keys)"; return; }
    ok "full screen: $what"
  done
  tm resize-window -t "$session" -x 200 -y 50
  wait_frame "$session" "$big_runs" 259 || return
  ok "full screen: a larger window is drawn again, the offset held within the last page"

  local last_view
  last_view="$(frame_of "$work/big.runs.$big_runs" 50 200 259)"
  send_keys "$session" Escape
  eventually gone "$pid" || { fail "full screen: Esc did not end the program"; return; }
  check "full screen: after Esc the last view stands on the normal screen, the prompt after it" \
    eventually scrollback_ends_with "$session" "$last_view"$'\nsh>'
  check "full screen: the earlier output is still in the scrollback" \
    scrollback_has "$session" "$(seq -f 'earlier %g' 60)"
  collect_exit "$session" || return
  check "full screen: exit status 0" status_is "$session" 0
  check_given_back "$session" "full screen"
  close_pane "$session"
}

# ---- What the view adds to the board -----------------------------------------------------

# The problem letters of the header on line 6 of session $1, between "Team" and "Prob".
header_letters() {
  screen_line "$1" 6 | sed -e 's/^ *Team *//' -e 's/ *Prob  Time$//' -e 's/[<>]/ /g' | xargs
}
# Every row of the table (lines 7 to $2) of session $1 ends in its totals, a move mark at most
# after them.
rows_end_in_totals() {
  local row
  while IFS= read -r row; do
    [[ $row =~ \ +[0-9]+\ +[0-9]+(\ [▲▼][0-9]+)?$ ]] || { echo "    no totals at the end: $row"; return 1; }
  done < <(raw_screen "$1" | sed -n "7,$2p")
}

# The example contest in the smallest usual terminal, 80 x 24: the names give way and every
# problem is in sight; in a narrower window the problem columns scroll.
test_example() {
  local session=example
  open_pane "$session" "$(cd "$here/../../examples" && pwd)" 80 24 ||
    { fail "example: no shell in tmux"; return; }
  start_program "$session" "$binary" runlog.txt ||
    { fail "example: the program did not start"; return; }
  eventually screen_has "$session" "Author: Velmorandiskaufen" || { fail "example: no screen"; return; }
  send_keys "$session" End
  eventually raw_screen_has "$session" "run 400 of 400" ||
    { fail "example: End did not apply every run"; show_screen "$session"; return; }
  check "example, 80x24: every problem in sight, no mark of more columns" \
    eval "[ \"\$(header_letters $session)\" == 'A B C D E F G H I J' ] &&
      [[ \"\$(screen_line $session 6)\" == *'J   Prob  Time' ]]"
  check "example, 80x24: every row ends in its problems solved and penalty" \
    rows_end_in_totals "$session" 21
  check "example, 80x24: the title centred, the rule across the window" \
    eval "[ \"\$(raw_screen $session | sed -n 2p)\" == \"\$(printf '%25s%s' '' 'Northern Regional Contest 2026')\" ] &&
      [ \"\$(raw_screen $session | sed -n 5p)\" == \" \$(printf '%78s' '' | tr ' ' -)\" ]"
  tm resize-window -t "$session" -x 64 -y 24
  check "example, 64x24: the header ends in Prob and Time, after a mark of more columns" \
    eventually eval "[[ \"\$(screen_line $session 6)\" == *'>   Prob  Time' ]]"
  check "example, 64x24: every row ends in its problems solved and penalty" \
    rows_end_in_totals "$session" 21
  local before after
  before="$(header_letters "$session")"
  send_keys "$session" '>'
  eventually eval "[ \"\$(header_letters $session)\" != \"$before\" ]"
  after="$(header_letters "$session")"
  check "example: > brings a hidden problem column: '$before' became '$after'" \
    test "${before#A }" == "${after% *}" -a "$(screen_line "$session" 6 | grep -c '<')" == 1
  check "example: after > every row still ends in its totals" rows_end_in_totals "$session" 21
  send_keys "$session" '?'
  check "example: ? shows the key help over the board" \
    eventually raw_screen_has "$session" "Any key closes this help." "q, Esc"
  send_keys "$session" Left
  check "example: the next key closes the help and does nothing else" \
    eventually eval "! raw_screen_has $session 'Any key closes this help.' && raw_screen_has $session 'run 400 of 400'"
  send_keys "$session" q
  collect_exit "$session" || return
  check "example: q ends, exit status 0" status_is "$session" 0
  close_pane "$session"
}

# 300 teams, three problems, and runs whose moves are known: Team 300 solves A, then Team 1
# is rejected, then Team 5 solves B.
mkdir -p "$work/moves"
{
  sed -n '1,3p' "$work/practice/runlog.txt" | sed 's/Practice Contest/Moves Cup/'
  echo '<users>'
  for ((team = 1; team <= 300; team++)); do echo "<user id=\"$team\" name=\"Team $team\"/>"; done
  echo '</users>'
  echo '<problems>'
  for problem in 1 2 3; do echo "<problem id=\"$problem\"/>"; done
  echo '</problems>'
  echo '<languages>'
  echo '</languages>'
  echo '<runs>'
  id=0
  for run in "60 OK 300 1" "120 WA 1 2" "180 OK 5 2"; do
    read -r time verdict user problem <<<"$run"
    id=$((id + 1))
    echo "<run id=\"$id\" time=\"$time\" verdict=\"$verdict\" user=\"$user\" problem=\"$problem\" lang=\"1\" score=\"0\" x=\"\" test=\"1\"/>"
  done
  echo '</runs>'
} >"$work/moves/runlog.txt"

# Line $2 of session $1's colours, columns $3 to $4.
colours_at() { colours "$1" | sed -n "$2p" | cut -c "$3-$4"; }
# Every row of the table (lines 7 to 47 of a 50-row window) ends in mark $2, but the ones
# starting with $3.
marks_all() {
  local row
  while IFS= read -r row; do
    # shellcheck disable=SC2053  # $3 is a pattern
    [[ $row == $3* ]] && continue
    [[ $row == *" $2" ]] || { echo "    not ending in $2: $row"; return 1; }
  done < <(raw_screen "$1" | sed -n '7,47p')
}
no_marks() { ! raw_screen_has "$1" "▲" && ! raw_screen_has "$1" "▼"; }
raw_screen_has() {
  local text
  text="$(raw_screen "$1")"
  shift
  for wanted in "$@"; do [[ $text == *"$wanted"* ]] || return 1; done
}

test_moves() {
  local session=moves
  open_pane "$session" "$work/moves" 200 50 || { fail "moves: no shell in tmux"; return; }
  start_program "$session" "$binary" || { fail "moves: the program did not start"; return; }
  eventually screen_has "$session" "Author: Velmorandiskaufen" || { fail "moves: no screen"; return; }
  check "moves: the first screen has no marks" no_marks "$session"
  send_keys "$session" Right
  eventually raw_screen_has "$session" "run 1 of 3" || { fail "moves: no step"; return; }
  check "moves: Team 300 leads, without a mark: it kept rank 1" \
    eval "[ \"\$(screen_line $session 7)\" == \"\$(printf '  1 %-23s%4s%4s%4s%5s%6s' 'Team 300' + . . 1 1)\" ]"
  check "moves: every other row moved down one: ▼1 in red" marks_all "$session" "▼1" "  1 Team 300"
  check "moves: the mark is red" test "$(colours_at "$session" 8 52 53)" == rr
  check "moves: the first to solve A on green, its name in bold" \
    test "$(colours_at "$session" 7 5 31)" == "$(printf '%22s' '' | tr ' ' b)..fff"
  send_keys "$session" Right
  eventually raw_screen_has "$session" "run 2 of 3" || { fail "moves: no second step"; return; }
  check "moves: a rejection moves nobody: no marks" no_marks "$session"
  check "moves: the rejected team's name (Team 1, second) in bold" \
    test "$(colours_at "$session" 8 5 26)" == "$(printf '%22s' '' | tr ' ' b)"
  send_keys "$session" Right
  eventually raw_screen_has "$session" "run 3 of 3" || { fail "moves: no third step"; return; }
  check "moves: Team 5 second, on green for B, without a mark; the rest down one" \
    eval "[[ \"\$(raw_screen $session | sed -n 8p)\" == '  2 Team 5 '*'   .   +   .    1     3' ]] && marks_all $session ▼1 '  [12] Team [35]'"
  check "moves: Team 5's B on green" test "$(colours_at "$session" 8 32 35)" == .fff
  check "moves: solved counts under the table" \
    raw_screen_has "$session" "$(printf '%20ssolved    1   1   0' '')"
  send_keys "$session" Left
  check "moves: a step back moves them up: ▲1 in green" \
    eventually marks_all "$session" "▲1" "  [12] Team [35]"
  check "moves: the mark is green" test "$(colours_at "$session" 9 52 53)" == gg
  send_keys "$session" Escape
  collect_exit "$session" || return
  check "moves: exit status 0" status_is "$session" 0
  close_pane "$session"
}

# ---- Play ------------------------------------------------------------------------------

credit_line="                                                   Author: Velmorandiskaufen"
# The contest minute of the footer.
footer_minute() { screen "$1" | awk '$2 == "of" && $3 == "300" { print $1 }'; }
minute_beyond() { [ "$(footer_minute "$1")" -gt "$2" ] 2>/dev/null; }
minute_is() { [ "$(footer_minute "$1")" == "$2" ]; }
# True when the last line holds the hint $2 at column 2, in yellow, and the credit after it.
hint_shown() {
  local line
  line="$(screen "$1" | tail -n 1)"
  [[ $line == " $2 "*"Author: Velmorandiskaufen" ]] &&
    [ "$(colours "$1" | tail -n 1)" == "$(paint "$line" "1:2-$((${#2} + 1)):y")" ]
}
no_hint() { [ "$(screen "$1" | tail -n 1)" == "$credit_line" ]; }

# Each row: keys sent while playing, the hint they bring.
speeds=(
  "+|playing x2"
  "-|playing x1"
  "-|playing x1/2"
  "+|playing x1"
)

test_play() {
  local session=play row keys hint minute
  open_pane "$session" "$work/big" || { fail "play: no shell in tmux"; return; }
  start_program "$session" "$binary" || { fail "play: the program did not start"; return; }
  eventually minute_is "$session" 0 || { fail "play: no first screen"; show_screen "$session"; return; }
  send_keys "$session" Space
  check "play: Space plays: the footer's minute moves on" eventually minute_beyond "$session" 2
  check "play: while playing, 'playing x1' stands in yellow at column 2 of the last line" \
    eventually hint_shown "$session" "playing x1"
  for row in "${speeds[@]}"; do
    IFS='|' read -r keys hint <<<"$row"
    send_keys "$session" "$keys"
    check "play: $keys while playing: $hint" eventually hint_shown "$session" "$hint"
  done

  # Any key stops play: one that means nothing, then Space, which pauses.
  for keys in z Space; do
    send_keys "$session" "$keys"
    eventually no_hint "$session" || { fail "play: $keys leaves the hint"; return; }
    minute="$(footer_minute "$session")"
    check "play: $keys stops play: the hint goes, the footer stays at minute $minute for a second" \
      stays_for 1000 eval "minute_is $session $minute && no_hint $session"
    send_keys "$session" Space
    check "play: Space plays again" eventually minute_beyond "$session" "$minute"
  done
  send_keys "$session" Escape
  collect_exit "$session" || return
  check "play: Esc while playing ends the program, exit status 0" status_is "$session" 0
  close_pane "$session"
}

# ---- Hardening: stopped in the middle, stalled, typed ahead, slow keys -----------------

# A run log with a valid start and a sparse tail of 50 GB, read as one endless run line.
mkdir -p "$work/load"
sed '/<\/runs>/d' "$work/practice/runlog.txt" >"$work/load/runlog.txt"
truncate -s 50G "$work/load/runlog.txt"

# How far process $1 has read file $2 (0 while it has not opened it).
read_position() {
  local fd
  for fd in /proc/"$1"/fd/*; do
    if [ "$(readlink "$fd")" == "$2" ]; then
      awk '$1 == "pos:" { print $2 }' "/proc/$1/fdinfo/${fd##*/}"
      return
    fi
  done
  echo 0
}
read_past() { [ "$(read_position "$1" "$2")" -gt "$3" ] 2>/dev/null; }
size_over() { [ "$(stat -c %s "$1")" -gt "$2" ]; }
# True when the recording of session $1, ended, holds no escape sequence at all.
nothing_escaped() {
  tm pipe-pane -t "$1"
  eventually test -e "$work/$1.recorded" && ! LC_ALL=C grep -q $'\e' "$work/$1.output"
}

test_interrupted_load() {
  local session=load
  open_pane "$session" "$work/load" || { fail "load: no shell in tmux"; return; }
  start_program "$session" "$binary" || { fail "load: the program did not start"; return; }
  eventually read_past "$pid" "$work/load/runlog.txt" 1000000 ||
    { fail "load: the program never read far into the run log"; return; }
  check "load: while the run log loads, the terminal mode is untouched" \
    mode_is "$session" "$work/$session.before"
  send_keys "$session" C-c
  check "load: Ctrl-C during the load ends the program within a second" gone_within "$pid" 1000
  collect_exit "$session" || return
  check "load: Ctrl-C: exit status 130" status_is "$session" 130
  check "load: the terminal mode is the one from before" mode_restored "$session"
  check "load: nothing was written to the terminal: no escape sequence at all" \
    nothing_escaped "$session"
  close_pane "$session"
}

# 100,000 teams and 26 problems: a screen of some 14 MB, which takes the pane more than a
# second to take in.
mkdir -p "$work/huge"
make_contest "$work/huge/runlog.txt" 100000 26 100000
# A contest name of 20 MB: where the screen is cut, the name's green is in force.
mkdir -p "$work/long-name"
{
  sed -n '1,2p' "$work/practice/runlog.txt"
  printf '<title>'
  head -c 20000000 /dev/zero | tr '\0' x
  printf '</title>\n'
  sed -n '4,$p' "$work/practice/runlog.txt"
} >"$work/long-name/runlog.txt"

# Each row: the contest's directory, the command, what shows the huge screen.
huge_screens=(
  "huge|env TERM=dumb standings|the whole screen of 100,000 teams that a dumb terminal gets"
  "huge|standings --at end|the screen of 100,000 teams that --at writes in colour"
  "long-name|standings --at end|a green contest name of 20 MB that --at writes"
)

test_huge_screen() {
  local session=$1 directory=$2 command=${3/standings/$binary} what=$4
  open_pane "$session" "$work/$directory" || { fail "$what: no shell in tmux"; return; }
  start_program "$session" "$command" || { fail "$what: the program did not start"; return; }
  eventually size_over "$work/$session.output" 300000 ||
    { fail "$what: the screen never came"; return; }
  send_keys "$session" C-c
  check "Ctrl-C in the middle of $what ends the program within a second" gone_within "$pid" 1000
  tm pipe-pane -t "$session"
  eventually test -e "$work/$session.recorded"
  check "$what: (Ctrl-C came before the end of the screen)" \
    eval "! grep -q Velmorandiskaufen $work/$session.output"
  collect_exit "$session" || return
  check "$what: Ctrl-C: exit status 130" status_is "$session" 130
  check_given_back "$session" "$what, cut by Ctrl-C"
  close_pane "$session"
}

# Where there is no view, Ctrl-Z stops the job as usual: here in the middle of the huge
# screen that --at writes to the terminal.
test_stop_at() {
  local session=stopat
  open_pane "$session" "$work/huge" || { fail "Ctrl-Z during --at: no shell in tmux"; return; }
  start_program "$session" "$binary" --at end ||
    { fail "Ctrl-Z during --at: the program did not start"; return; }
  eventually size_over "$work/$session.output" 300000 ||
    { fail "Ctrl-Z during --at: the screen never came"; return; }
  send_keys "$session" C-z
  check "Ctrl-Z during --at: the job stops" eventually stopped "$pid"
  kill -s TERM "$pid"
  kill -s CONT "$pid"
  check "Ctrl-Z during --at: stopped, it still ends on SIGTERM" gone_within "$pid" 2000
  close_pane "$session"
}

# Written into a pipe that nobody reads, the first screen stalls the program for ever.
# The wrapper fills a pipe of 4096 bytes: the program has written that much when it stalls.
written_at_least() { [ "$(awk '$1 == "wchar:" { print $2 }' "/proc/$1/io")" -ge "$2" ] 2>/dev/null; }

test_stalled_pipe() {
  local session=stalled
  command -v python3 >/dev/null || { skip "stalled pipe: needs python3"; return; }
  open_pane "$session" "$work/big" || { fail "stalled pipe: no shell in tmux"; return; }
  start_program "$session" python3 "$here/stalled_pipe.py" "$binary" ||
    { fail "stalled pipe: the program did not start"; return; }
  eventually eval "written_at_least $pid 4096 && mode_has $tty -icanon -echo" ||
    { fail "stalled pipe: the program never filled the pipe, the terminal raw"; return; }
  # Stalled, the program reads no keys: these wait in the terminal, unread.
  type_line "$session" "echo LEAK"
  kill -s TERM "$pid"
  check "stalled pipe: SIGTERM ends a program whose output has stalled within a second" \
    gone_within "$pid" 1000
  collect_exit "$session" || return
  check "stalled pipe: exit status 143" status_is "$session" 143
  check "stalled pipe: the terminal mode is restored" mode_restored "$session"
  check "stalled pipe: the keys typed before SIGTERM are discarded: the shell never got them" \
    eval "! scrollback_has $session LEAK"
  close_pane "$session"
}

# The terminal itself stops taking output: Ctrl-S (the mode of --at keeps IXON). The program
# is in the middle of writing the screen when SIGTERM comes, and nothing it writes can get
# out until Ctrl-Q.
test_stalled_terminal() {
  local session=xoff
  open_pane "$session" "$work/huge" || { fail "stopped output: no shell in tmux"; return; }
  start_program "$session" "$binary" --at end ||
    { fail "stopped output: the program did not start"; return; }
  eventually size_over "$work/$session.output" 300000 ||
    { fail "stopped output: the screen never came"; return; }
  send_keys "$session" C-s
  check "stopped output: (the program is still writing when the output stops)" eval "! gone $pid"
  kill -s TERM "$pid"
  check "stopped output: SIGTERM ends the program within a second though the terminal takes no output (Ctrl-S)" \
    gone_within "$pid" 1000
  send_keys "$session" C-q
  collect_exit "$session" || return
  check "stopped output: exit status 143" status_is "$session" 143
  check "stopped output: the terminal mode is restored" mode_restored "$session"
  close_pane "$session"
}

# Keys typed after Esc, in the same burst: Esc Esc is taken at once (an ESC followed by
# another is a lone Esc), and the program reads 256 bytes at a time, so most of the burst
# is still unread when it ends. None of it may reach the shell. The two steps before Esc in
# the burst are shown in the last view.
test_typed_ahead() {
  local session=ahead
  open_pane "$session" "$work/practice" || { fail "typed ahead: no shell in tmux"; return; }
  start_program "$session" "$binary" || { fail "typed ahead: the program did not start"; return; }
  wait_state "$session" 0 || return
  tm send-keys -t "$session" Right Right Escape Escape "$(printf 'x%.0s' {1..1000})" C-j "echo LEAK" C-j
  check "typed ahead: Esc Esc ends the program; the last view shows the steps before it, then the prompt" \
    eventually screen_ends_with "$session" "$(state 2; echo 'sh>')"
  collect_exit "$session" || return
  check "typed ahead: exit status 0" status_is "$session" 0
  # The shell has taken the line of collect_exit: whatever came before it has been read.
  check "typed ahead: the keys typed after Esc are discarded: the shell never got them" \
    eval "! scrollback_has $session LEAK && ! scrollback_has $session xxxxxxxx"
  close_pane "$session"
}

# ESC, then [ C some time later, as over a slow link: still the right arrow, not Esc, while
# the wait for the rest of a sequence lasts. The gap is kept by the tmux server, in one
# command, not by two commands of the test. Each row: the environment, the gap, what waits.
slow_arrows=(
  "|0.08|the wait of 100 ms"
  "ESCDELAY=500|0.3|ESCDELAY=500"
)

test_slow_arrow() {
  local session=$1 environment=$2 gap=$3 what=$4
  open_pane "$session" "$work/practice" || { fail "slow arrow: no shell in tmux"; return; }
  start_program "$session" env "$environment" "$binary" ||
    { fail "slow arrow: the program did not start"; return; }
  wait_state "$session" 0 || return
  tm send-keys -t "$session" -H 1b \; run-shell -d "$gap" \; send-keys -t "$session" -l '[C'
  check "slow arrow, $what: ESC and [C $gap s apart step forward" wait_state "$session" 1
  check "slow arrow, $what: (the program has not ended)" eval "! gone $pid"
  send_keys "$session" Escape
  collect_exit "$session" || return
  check "slow arrow, $what: exit status 0" status_is "$session" 0
  close_pane "$session"
}

# ---- Names lined up --------------------------------------------------------------------

school_names=(
  "Денгалев Даниил (10 класс, Могилев)"
  "Иванова Мария (11 класс, Минск)"
  "Сидоренко Александр Сергеевич (11 класс, Брест)"
  "Zeta"
)
school_title="Олимпиада школьников"
mkdir -p "$work/school"
{
  printf '<?xml version="1.0" encoding="utf-8"?>\n<contest id="school" duration="18000">\n'
  printf '<title>%s</title>\n<users>\n' "$school_title"
  for ((i = 0; i < ${#school_names[@]}; i++)); do
    printf '<user id="%d" name="%s"/>\n' $((i + 1)) "${school_names[i]}"
  done
  printf '</users>\n<problems>\n<problem id="1"/>\n<problem id="2"/>\n<problem id="3"/>\n</problems>\n'
  printf '<languages>\n</languages>\n<runs>\n'
  printf '<run id="1" time="60" verdict="WA" user="1" problem="1" lang="1" score="0" x="" test="2"/>\n'
  printf '</runs>\n'
} >"$work/school/runlog.txt"

# Each row: the locale of the pane, the mark that ends a cut name, what it shows.
school_locales=(
  "C.UTF-8|…|UTF-8"
  "C|~|C locale"
)

# Text $1 as the screen shows it under locale $2: in the C locale every byte of a character
# other than ASCII is one "?".
shown_text() {
  if [ "$2" == C ]; then printf '%s' "$1" | LC_ALL=C sed 's/[^ -~]/?/g'; else printf '%s' "$1"; fi
}
# Name $1 in the $2 columns of the lined-up table: padded, or cut and ending in mark $3.
# (Every character here takes one column.)
fitted_name() {
  local name=$1 columns=$2 mark=$3
  [ "${#name}" -gt "$columns" ] && name="${name:0:columns-1}$mark"
  printf '%s%*s' "$name" $((columns - ${#name})) ''
}

# Every team row of session $1 has its first cell right after the $2 columns of the names,
# under the header's letter A.
first_cells_line_up() {
  local session=$1 columns=$2 row header
  header="$(screen_line "$session" 6)"
  [ "${header:columns+8:1}" == A ] || { echo "    A not at column $((columns + 9)): $header"; return 1; }
  while IFS= read -r row; do
    [ "${row:columns+8:1}" == . ] || { echo "    first cell not at column $((columns + 9)): $row"; return 1; }
  done < <(screen "$session" | sed -n "7,$((6 + ${#school_names[@]}))p")
}

test_school() {
  local locale=$1 mark=$2 what=$3 session=school-${1%%.*} name shown columns=22
  open_pane "$session" "$work/school" 120 50 "LANG=$locale" "LC_ALL=$locale" ||
    { fail "$what: no shell in tmux"; return; }
  start_program "$session" "$binary" || { fail "$what: the program did not start"; return; }
  eventually screen_has "$session" "Author: Velmorandiskaufen" || { fail "$what: no screen"; return; }

  # The names take the width of the widest, at least 22 columns: the window has room for
  # them all.
  for name in "${school_names[@]}"; do
    shown="$(shown_text "$name" "$locale")"
    [ "${#shown}" -gt "$columns" ] && columns=${#shown}
  done
  check "$what: the contest name" \
    test "$(screen_line "$session" 2)" == "$(printf '%33s%s' '' "$(shown_text "$school_title" "$locale")")"
  for name in "${school_names[@]}"; do
    shown="$(fitted_name "$(shown_text "$name" "$locale")" "$columns" "$mark")"
    check "$what: $name: shown as '$shown'" \
      screen_has "$session" "  1 $shown    .   .   .    0     0"
  done
  check "$what: every row's first cell stands in one column, under the header's A" \
    first_cells_line_up "$session" "$columns"

  send_keys "$session" Right
  check "$what: the summary line shows the whole name" \
    eventually screen_has "$session" \
    " Last submit  : 00:01:00 $(shown_text "${school_names[0]}" "$locale"), A WA On Test 2"
  send_keys "$session" Escape
  collect_exit "$session" || return
  check "$what: exit status 0" status_is "$session" 0
  close_pane "$session"
}

# ---- Run -------------------------------------------------------------------------------

started=$SECONDS
test_keys
test_minutes
number=0
for row in "${exits[@]}"; do
  IFS='|' read -r program how status given_back last_view what <<<"$row"
  number=$((number + 1))
  test_exit "exit$number" "$program" "$how" "$status" "$given_back" "$last_view" "$what"
done
test_stop
number=0
for row in "${inherited_onlcr[@]}"; do
  IFS='|' read -r environment what <<<"$row"
  number=$((number + 1))
  test_inherited_onlcr "onlcr$number" "$environment" "$what"
done
test_names
test_full_screen
test_example
test_moves
test_play
test_interrupted_load
number=0
for row in "${huge_screens[@]}"; do
  IFS='|' read -r directory command what <<<"$row"
  number=$((number + 1))
  test_huge_screen "huge$number" "$directory" "$command" "$what"
done
test_stop_at
test_stalled_pipe
test_stalled_terminal
test_typed_ahead
number=0
for row in "${slow_arrows[@]}"; do
  IFS='|' read -r environment gap what <<<"$row"
  number=$((number + 1))
  test_slow_arrow "slow$number" "$environment" "$gap" "$what"
done
for row in "${school_locales[@]}"; do
  IFS='|' read -r locale mark what <<<"$row"
  test_school "$locale" "$mark" "$what"
done

if [ ${#clearing_found[@]} -eq 0 ]; then
  ok "nothing cleared the normal screen or the scrollback in any of the $recordings panes (no ESC [ 2 J, ESC [ 3 J, ESC c)"
else
  fail "these panes got a sequence that clears the screen or the scrollback: ${clearing_found[*]}"
fi
echo "terminal_test: $failures failed, $((SECONDS - started)) s"
[ "$failures" -eq 0 ]
