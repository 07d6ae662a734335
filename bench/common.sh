# What the bench scripts share: where they build and keep their contests, the contests made
# once with examples/generate_runlog.py, and the Release build. Sourced; sets `root`, `build`
# and `cache`.
#
# STANDINGS_BENCH_BUILD  build directory        (default: build-bench in the repository)
# STANDINGS_BENCH_CACHE  generated run logs     (default: ~/.cache/standings-bench)
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${STANDINGS_BENCH_BUILD:-$root/build-bench}"
cache="${STANDINGS_BENCH_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/standings-bench}"

# Makes $1/$2 with the generator (the rest: what it is, for the message, then the
# generator's options) unless it is there and newer than the generator; prints $1.
generated() {
  local dir="$1" file="$2" what="$3"
  shift 3
  if [ ! -f "$dir/$file" ] || [ "$root/examples/generate_runlog.py" -nt "$dir/$file" ]; then
    mkdir -p "$dir"
    echo "generating $what in $dir" >&2
    python3 "$root/examples/generate_runlog.py" --seed 1 "$@" --output "$dir/$file.tmp"
    mv "$dir/$file.tmp" "$dir/$file"
  fi
  echo "$dir"
}

# A contest directory holding runlog.txt.
contest() {
  local name="$1" teams="$2" problems="$3" runs="$4"
  generated "$cache/$name-$teams-$problems-$runs" runlog.txt "the $name contest ($runs runs)" \
    --teams "$teams" --problems "$problems" --runs "$runs"
}

# The large contest as an event feed (event-feed.ndjson).
feed_contest() {
  local teams="$1" problems="$2" runs="$3"
  generated "$cache/feed-$teams-$problems-$runs" event-feed.ndjson \
    "the feed ($runs submissions)" --teams "$teams" --problems "$problems" --runs "$runs" \
    --format feed
}

# The large contest as the public feed of a frozen board (`--frozen`: no judgement from the
# freeze on, so every team with a submission after it has pending cells).
frozen_feed_contest() {
  local teams="$1" problems="$2" runs="$3"
  generated "$cache/frozen-feed-$teams-$problems-$runs" event-feed.ndjson \
    "the frozen feed ($runs submissions)" --teams "$teams" --problems "$problems" \
    --runs "$runs" --format feed --frozen
}

# Builds the given targets in Release, the timing programs included.
build_release() {
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DSTANDINGS_BUILD_BENCH=ON \
    -DSTANDINGS_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" -j2 --target "$@" >/dev/null
}
