# send_keys SESSION KEY...: sends tmux key names to a pane, or with hex:1b5b48 those bytes.
# Sourced by the tests in tmux, after they define `tm` (tmux on their own server).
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
