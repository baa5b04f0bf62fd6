#!/usr/bin/env bash
# The bot on each arena over many seeds: win rate within 5 minutes of game time and the median
# time of the first win. Usage: bench/bot-levels.sh [build dir] [seeds] [levels...]
set -euo pipefail
bin="${1:-build/release}/peppersnap"
seeds="${2:-20}"
shift $(( $# >= 2 ? 2 : $# ))
levels=("${@:-level2 level3 level4}")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for level in ${levels[@]}; do
  for seed in $(seq 1 "$seeds"); do
    "$bin" --headless --bot --seed "$seed" --scene "$level" --frames 18000 --data-dir "$tmp/d$seed" \
      --report "$tmp/$level-$seed.json" >/dev/null 2>&1 &
  done
  wait
  python3 - "$tmp" "$level" "$seeds" <<'PY'
import json, statistics, sys
tmp, level, seeds = sys.argv[1], sys.argv[2], int(sys.argv[3])
times = []
for s in range(1, seeds + 1):
    run = json.load(open(f"{tmp}/{level}-{s}.json"))["run"]
    if run["wins"] > 0:
        times.append(run["firstWinTime"])
median = f"{statistics.median(times):.0f} s" if times else "-"
print(f"{level}: {len(times)}/{seeds} seeds win within 5 min, median first win {median}")
PY
done
