#!/usr/bin/env bash
# The exports on the large contest against the whole process of a replay, back to back with
# hyperfine: each --format at the end, and --history --top 10, as a ratio of
# `standings < /dev/null > /dev/null`. Targets: 2 × for a format, 3 × for the chart. Then the
# same on the large contest's frozen feed (every submission from the freeze on pending), where
# the CSV and JSON carry each team's possible ranks and the settled awards, with `wc -l` and
# `--at end` beside them, and those two computations timed in the process
# (bench/possible_ranks_bench.cpp). Target: possible ranks within a second.
#
#   bash bench/exports.sh [RUNS]        (default 10; needs hyperfine and python3)
#
# STANDINGS_BENCH_BUILD and STANDINGS_BENCH_CACHE as for bench/run.sh (bench/common.sh).
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
runs="${1:-10}"

command -v hyperfine >/dev/null || { echo "bench/exports.sh: needs hyperfine" >&2; exit 1; }
dir="$(contest large 30000 26 1000000)"
frozen="$(frozen_feed_contest 30000 26 1000000)/event-feed.ndjson"
build_release standings possible_ranks_bench

program="$build/standings"
log="$dir/runlog.txt"
chart="$(mktemp -d)/history.svg"
results="$(mktemp)"
frozen_results="$(mktemp)"
trap 'rm -f "$results" "$frozen_results" "$chart"' EXIT

# Each result's mean and best, and its mean as a ratio of the replay's.
ratios() {
  python3 - "$1" <<'EOF'
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
base = results["replay"]
print("%-8s %9s %9s %7s %7s" % ("", "mean ms", "min ms", "ratio", "target"))
for name, r in results.items():
    target = "" if name in ("replay", "wc", "at-end") else ("3" if name == "history" else "2")
    print("%-8s %9.0f %9.0f %7.2f %7s" % (name, r["mean"] * 1000, r["min"] * 1000,
                                        r["mean"] / base["mean"], target))
EOF
}

hyperfine --style none --warmup 2 --runs "$runs" --export-json "$results" \
  -n replay "$program $log < /dev/null > /dev/null" \
  -n table "$program --format table $log > /dev/null" \
  -n csv "$program --format csv $log > /dev/null" \
  -n json "$program --format json $log > /dev/null" \
  -n html "$program --format html $log > /dev/null" \
  -n history "$program --history $chart --top 10 $log" >/dev/null
ratios "$results"

echo "the frozen feed, $(wc -c <"$frozen") bytes:"
hyperfine --style none --warmup 2 --runs "$runs" --export-json "$frozen_results" \
  -n wc "wc -l $frozen" \
  -n replay "$program $frozen < /dev/null > /dev/null" \
  -n at-end "$program --at end $frozen > /dev/null" \
  -n csv "$program --format csv $frozen > /dev/null" \
  -n json "$program --format json $frozen > /dev/null" >/dev/null
ratios "$frozen_results"
"$build/bench/possible_ranks_bench" "$frozen" "$runs"
