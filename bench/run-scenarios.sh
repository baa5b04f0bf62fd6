#!/usr/bin/env bash
# Headless scenario benchmarks: plays a level with scripted input and prints the frame cost of the
# frame loop (logic and physics, no rendering) from the run's report, against the 16.7 ms budget.
#   bench/run-scenarios.sh [build-dir]     (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
run() {
    local name=$1 scene=$2 input=$3 frames=$4
    "$build/peppersnap" --headless --scene "$scene" --frames "$frames" --seed 1 --input "$input" \
        --data-dir "$out/data" --report "$out/$name.json" >/dev/null 2>&1
    python3 - "$out/$name.json" "$name" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
budget = 1 / 60
mean, worst = r["frameCost"]["mean"], r["frameCost"]["max"]
later = r["frameCost"]["maxAfterFirstFrame"]
print(f'{sys.argv[2]}: {r["frames"]} frames, {r["time"]:.1f} s of game time; '
      f'frame cost mean {mean * 1e3:.3f} ms ({mean / budget:.4f} of 16.7 ms), '
      f'worst {worst * 1e3:.3f} ms ({worst / budget:.4f} of 16.7 ms) at frame {r["frameCost"]["maxFrame"]}; '
      f'worst after the first frame {later * 1e3:.3f} ms ({later / budget:.4f})')
PY
}
# 60 s of game time after the 1.7 s opening, swinging from block to block.
run level2-swing level2 bench/scenarios/level2-swing.json 3702
