# A tmux server of the test's own, on the socket named `socket`, and the test's folder `work`:
# both are gone when the test ends, however it ends. Sourced, after both are set; gives `tm`,
# tmux on that server.
tm() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
  tm kill-server 2>/dev/null
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$socket"  # the server leaves it behind
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
# The server stays between sessions: one that exits as its last session is killed can take
# the next new-session down with it ("server exited unexpectedly", about one time in twenty
# when they follow each other at once).
tm start-server \; set-option -g exit-empty off
