#!/usr/bin/env bash
# The large contest's event feed read over HTTP from a contest server on 127.0.0.1 against the
# same feed read from its file (bench/live_bench.cpp), with `wc -l` beside them; then an event
# of the contest followed live through a FIFO, from its line written to its frame
# (bench/live_event_bench.cpp, 7 events a repetition).
#
#   bash bench/live.sh [REPETITIONS]        (default 7)
#
# The server is the tests' own (tests/live/contest_server.py), which sends the file with
# sendfile(2); it is started here on a port the system picks and stopped at the end.
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
repetitions="${1:-7}"

feed="$(feed_contest 30000 26 1000000)/event-feed.ndjson"
build_release live_bench live_event_bench

url_file=$(mktemp)
python3 "$root/tests/live/contest_server.py" "$feed" >"$url_file" &
server=$!
trap 'kill "$server" 2>/dev/null; rm -f "$url_file"' EXIT
for _ in $(seq 100); do
  [ -s "$url_file" ] && break
  sleep 0.1
done
url=$(head -n 1 "$url_file")
[ -n "$url" ] || { echo "bench/live.sh: the contest server did not start" >&2; exit 1; }

echo "$(date -u +%Y-%m-%d), $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
# No proxy between the bench and 127.0.0.1.
env -u http_proxy -u HTTP_PROXY -u all_proxy -u ALL_PROXY "$build/bench/live_bench" "$feed" "$url" "$repetitions"
# The server's share: its processor time over every transfer above (2 a repetition).
ticks=$(getconf CLK_TCK)
read -r -a stat <"/proc/$server/stat"
echo "processor time, the server: $(( (stat[13] + stat[14]) * 1000 / ticks / (2 * repetitions) )) ms a transfer"

# An event of the same contest followed live, from its line written to its frame.
"$build/bench/live_event_bench" "$feed" "$((7 * repetitions))"
