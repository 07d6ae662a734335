# A tmux server of the test's own, on the socket named `socket`, and the test's folder `work`:
# both are gone when the test ends, however it ends. Sourced, after both are set and the
# environment the panes should inherit is in place; gives `tm`, tmux on that server.
tm() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
  tm kill-server 2>/dev/null
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$socket"  # the server leaves it behind
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# The server runs until cleanup kills it. By default it exits as soon as its last session
# is gone, and it does so after the command that killed the session has returned: the next
# command (a new session for the next case) then reaches a server on its way out and fails
# with "server exited unexpectedly", more often the busier the machine. The option is set
# by the client that starts the server, which the server waits for before it could exit.
tm start-server \; set-option -g exit-empty off
