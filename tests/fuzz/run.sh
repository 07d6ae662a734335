#!/usr/bin/env bash
# Builds the run log fuzzer and runs it on one core for SECONDS (default 60).
#
#   tests/fuzz/run.sh [SECONDS] [more libFuzzer flags...]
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

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSTANDINGS_BUILD_FUZZ=ON -DSTANDINGS_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target runlog_fuzzer

# Seeds: the hand-made damaged files, the example contest, the end-to-end fixtures and a
# few small generated contests (the generator is deterministic for a seed).
seeds=$build/fuzz-seeds
corpus=$build/fuzz-corpus
artifacts=$build/fuzz-artifacts
rm -rf "$seeds"
mkdir -p "$seeds" "$corpus" "$artifacts"
cp tests/fuzz/seeds/* "$seeds"/
cp examples/runlog.txt "$seeds"/example.txt
find tests/e2e -name runlog.txt -type f | while read -r fixture; do
  cp "$fixture" "$seeds/e2e-$(basename "$(dirname "$fixture")").txt"
done
for seed in 1 2 3 4; do
  python3 examples/generate_runlog.py --seed "$seed" --teams 5 --problems 3 --runs 30 \
    --output "$seeds/generated-$seed.txt"
done

# Run from the build directory, where -jobs puts its fuzz-N.log files. One process on one
# core by default: the machine is shared. Inputs longer than max_len (the example contest)
# are cut to it, which is itself a useful damaged file. An input that takes longer than the
# timeout counts as a hang.
dict=$PWD/tests/fuzz/runlog.dict
cd "$build"
tests/fuzz/runlog_fuzzer fuzz-corpus fuzz-seeds \
  -dict="$dict" \
  -max_len=8192 \
  -timeout=20 \
  -max_total_time="$seconds" \
  -artifact_prefix=fuzz-artifacts/ \
  -print_final_stats=1 \
  "$@"
