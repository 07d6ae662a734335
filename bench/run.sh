#!/usr/bin/env bash
# Builds the program and its timing programs (Release), generates the two benchmark contests
# and the large one as an event feed once into a cache directory, and prints the figures,
# one line each.
#
#   bash bench/run.sh [REPETITIONS]        (default 7)
#
# STANDINGS_BENCH_BUILD  build directory        (default: build-bench in the repository)
# STANDINGS_BENCH_CACHE  generated run logs     (default: ~/.cache/standings-bench)
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
repetitions="${1:-7}"

# The large contest with shorter run lines (about 100 bytes a run instead of 113): the field
# names cut, the memory figure dropped. As many runs in fewer bytes: a ratio to wc -l that
# the long lines could flatter.
short_lines() {
  local from="$1" dir="$1-short-lines"
  if [ ! -f "$dir/runlog.txt" ] || [ "$from/runlog.txt" -nt "$dir/runlog.txt" ]; then
    mkdir -p "$dir"
    sed -E 's/ language="([0-9]+)"/ lang="\1"/; s/ memory="[0-9]*"/ x=""/' "$from/runlog.txt" \
      >"$dir/runlog.tmp"
    mv "$dir/runlog.tmp" "$dir/runlog.txt"
  fi
  echo "$dir"
}

if [ ! -x /usr/bin/time ]; then
  echo "bench/run.sh: the peak memory is measured with /usr/bin/time (apt-get install time)" >&2
  exit 1
fi

large="$(contest large 30000 26 1000000)"
small="$(contest small 300 12 10000)"
short="$(short_lines "$large")"
feed="$(feed_contest 30000 26 1000000)"

build_release standings standings_bench feed_bench id_flood_bench growth_bench

echo "$(date -u +%Y-%m-%d), $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
"$build/bench/standings_bench" "$build/standings" "$large" "$small" "$repetitions" "$short"
python3 "$root/bench/pty_bench.py" "$build/standings" "$large"
echo "event feed, large:"
"$build/bench/feed_bench" "$feed/event-feed.ndjson" "$repetitions" "$build/standings"
echo "a contest that grows, large:"
"$build/bench/growth_bench" "$large/runlog.txt" "$((3 * repetitions))"
echo "event feed, ids made to collide against random ids:"
"$build/bench/id_flood_bench" 17 "$repetitions" "$cache"
