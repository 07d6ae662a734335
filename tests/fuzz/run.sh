#!/usr/bin/env bash
# Builds the run log fuzzer (or the event feed fuzzer) and runs it on one core for SECONDS
# (default 60).
#
#   tests/fuzz/run.sh [SECONDS] [more libFuzzer flags...]
#   STANDINGS_FUZZ_TARGET=feed tests/fuzz/run.sh [SECONDS] ...
#
# Needs clang++ with its libFuzzer runtime (Debian: clang, libclang-rt-dev). The corpus it
# grows is kept in the build directory, so a later run goes on from where the last one
# stopped; a crashing input is saved there as crash-* and the script fails.
# STANDINGS_FUZZ_BUILD_DIR names another build directory (default build-fuzz).
set -euo pipefail
seconds=${1:-60}
shift $(($# > 0 ? 1 : 0))
cd "$(dirname "$0")/../.."
build=${STANDINGS_FUZZ_BUILD_DIR:-build-fuzz}
target=${STANDINGS_FUZZ_TARGET:-runlog}
case "$target" in
  runlog) prefix=fuzz ;;
  feed) prefix=feed-fuzz ;;
  *) echo "run.sh: STANDINGS_FUZZ_TARGET is runlog or feed" >&2; exit 2 ;;
esac

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSTANDINGS_BUILD_FUZZ=ON -DSTANDINGS_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target "${target}_fuzzer"

seeds=$build/$prefix-seeds
corpus=$build/$prefix-corpus
artifacts=$build/$prefix-artifacts
rm -rf "$seeds"
mkdir -p "$seeds" "$corpus" "$artifacts"
if [ "$target" = runlog ]; then
  # Seeds: the hand-made damaged files, the example contest, the end-to-end fixtures and a
  # few small generated contests (the generator is deterministic for a seed).
  cp tests/fuzz/seeds/* "$seeds"/
  cp examples/runlog.txt "$seeds"/example.txt
  find tests/e2e -name runlog.txt -type f | while read -r fixture; do
    cp "$fixture" "$seeds/e2e-$(basename "$(dirname "$fixture")").txt"
  done
  for seed in 1 2 3 4; do
    python3 examples/generate_runlog.py --seed "$seed" --teams 5 --problems 3 --runs 30 \
      --output "$seeds/generated-$seed.txt"
  done
else
  # Seeds: the end-to-end feeds, the example feed's first lines and a few small generated
  # feeds, with rejudged and pending submissions.
  cp tests/e2e/feeds/*.ndjson "$seeds"/
  cp tests/e2e/feeds/package/event-feed.ndjson "$seeds"/package.ndjson
  head -c 8000 examples/event-feed.ndjson >"$seeds"/example.ndjson
  for seed in 1 2 3 4; do
    python3 examples/generate_runlog.py --seed "$seed" --teams 4 --problems 3 --runs 12 \
      --rejudged 2 --pending 2 --format feed --output "$seeds/generated-$seed.ndjson"
  done
fi

# Run from the build directory, where -jobs puts its fuzz-N.log files. One process on one
# core by default: the machine is shared. Inputs longer than max_len (the example contest)
# are cut to it, which is itself a useful damaged file. An input that takes longer than the
# timeout counts as a hang.
dict=$PWD/tests/fuzz/$target.dict
cd "$build"
"tests/fuzz/${target}_fuzzer" "$prefix-corpus" "$prefix-seeds" \
  -dict="$dict" \
  -max_len=8192 \
  -timeout=20 \
  -max_total_time="$seconds" \
  -artifact_prefix="$prefix-artifacts/" \
  -print_final_stats=1 \
  "$@"
