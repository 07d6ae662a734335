# What the bench scripts share: where they build and keep their contests, the contests made
# once with examples/generate_runlog.py, and the Release build. Sourced; sets `root`, `build`
# and `cache`.
#
# STANDINGS_BENCH_BUILD  build directory        (default: build-bench in the repository)
# STANDINGS_BENCH_CACHE  generated run logs     (default: ~/.cache/standings-bench)
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${STANDINGS_BENCH_BUILD:-$root/build-bench}"
cache="${STANDINGS_BENCH_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/standings-bench}"

# A contest directory holding runlog.txt, made again when the generator has changed since.
contest() {
  local name="$1" teams="$2" problems="$3" runs="$4"
  local dir="$cache/$name-$teams-$problems-$runs"
  if [ ! -f "$dir/runlog.txt" ] || [ "$root/examples/generate_runlog.py" -nt "$dir/runlog.txt" ]; then
    mkdir -p "$dir"
    echo "generating the $name contest ($runs runs) in $dir" >&2
    python3 "$root/examples/generate_runlog.py" --seed 1 --teams "$teams" --problems "$problems" \
      --runs "$runs" --output "$dir/runlog.tmp"
    mv "$dir/runlog.tmp" "$dir/runlog.txt"
  fi
  echo "$dir"
}

# The large contest as an event feed (event-feed.ndjson), made again as contest() makes a
# run log.
feed_contest() {
  local teams="$1" problems="$2" runs="$3"
  local dir="$cache/feed-$teams-$problems-$runs"
  if [ ! -f "$dir/event-feed.ndjson" ] ||
    [ "$root/examples/generate_runlog.py" -nt "$dir/event-feed.ndjson" ]; then
    mkdir -p "$dir"
    echo "generating the feed ($runs submissions) in $dir" >&2
    python3 "$root/examples/generate_runlog.py" --seed 1 --teams "$teams" --problems "$problems" \
      --runs "$runs" --format feed --output "$dir/event-feed.tmp"
    mv "$dir/event-feed.tmp" "$dir/event-feed.ndjson"
  fi
  echo "$dir"
}

# The large contest as the public feed of a frozen board (`--frozen`: no judgement from the
# freeze on, so every team with a submission after it has pending cells), made again as
# contest() makes a run log.
frozen_feed_contest() {
  local teams="$1" problems="$2" runs="$3"
  local dir="$cache/frozen-feed-$teams-$problems-$runs"
  if [ ! -f "$dir/event-feed.ndjson" ] ||
    [ "$root/examples/generate_runlog.py" -nt "$dir/event-feed.ndjson" ]; then
    mkdir -p "$dir"
    echo "generating the frozen feed ($runs submissions) in $dir" >&2
    python3 "$root/examples/generate_runlog.py" --seed 1 --teams "$teams" --problems "$problems" \
      --runs "$runs" --format feed --frozen --output "$dir/event-feed.tmp"
    mv "$dir/event-feed.tmp" "$dir/event-feed.ndjson"
  fi
  echo "$dir"
}

# Builds the given targets in Release, the timing programs included.
build_release() {
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DSTANDINGS_BUILD_BENCH=ON \
    -DSTANDINGS_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" -j2 --target "$@" >/dev/null
}
