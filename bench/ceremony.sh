#!/usr/bin/env bash
# The awards ceremony on the large contest, frozen at 4:00, back to back with hyperfine: the
# whole process to the frozen board against `wc -l` and against a replay's; a step on a pipe
# against the whole process; End against the whole process; then a held right arrow in a
# 200 x 50 pseudo-terminal (pty_bench.py). Targets: the frozen board 3 × `wc -l`, as a
# replay's whole process; a step 10 % of the whole process; End at most the whole process;
# the last byte 100 ms after the last key.
#
#   bash bench/ceremony.sh [RUNS]        (default 10; needs hyperfine and python3)
#
# STANDINGS_BENCH_BUILD and STANDINGS_BENCH_CACHE as for bench/run.sh (bench/common.sh).
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
runs="${1:-10}"

command -v hyperfine >/dev/null || { echo "bench/ceremony.sh: needs hyperfine" >&2; exit 1; }
dir="$(contest large 30000 26 1000000)"
build_release standings

program="$build/standings"
log="$dir/runlog.txt"
ceremony="$program --reveal --freeze 4:00 $log"
keys="$(mktemp -d)"
results="$(mktemp)"
trap 'rm -rf "$results" "$keys"' EXIT
printf 'MMMMMMMMMMMMMMMMMMMM' >"$keys/steps"
printf '\033[F' >"$keys/end"
hyperfine --style none --warmup 2 --runs "$runs" --export-json "$results" \
  -n wc "wc -l $log" \
  -n replay "$program $log < /dev/null > /dev/null" \
  -n frozen "$ceremony < /dev/null > /dev/null" \
  -n none "$ceremony < /dev/null | cat > /dev/null" \
  -n steps "$ceremony < $keys/steps | cat > /dev/null" \
  -n end "$ceremony < $keys/end | cat > /dev/null" >/dev/null
python3 - "$results" <<'EOF'
import json, sys
r = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
ms = lambda name, key="mean": r[name][key] * 1000
for name in r:
    print("%-7s mean %7.1f ms  min %7.1f ms" % (name, ms(name), ms(name, "min")))
print("frozen board: %.2f x wc -l (target <= 3), %.2f x the replay's whole process"
      % (ms("frozen") / ms("wc"), ms("frozen") / ms("replay")))
step = (ms("steps") - ms("none")) / 20
print("a step on a pipe: %.1f ms = %.1f%% of the whole process (target <= 10%%)"
      % (step, 100 * step / ms("frozen")))
end = ms("end") - ms("none")
print("End on a pipe: %.1f ms = %.0f%% of the whole process (target <= 100%%)"
      % (end, 100 * end / ms("frozen")))
EOF
python3 "$root/bench/pty_bench.py" "$program" "$dir" 30 30 --reveal --freeze 4:00
