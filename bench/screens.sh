#!/usr/bin/env bash
# Scene-change speed of the menus: a fresh start on "Main", Levels, then level 2 tapped on the
# level select, all through the input layer. Prints the real seconds from process start to the
# first frame of "Main" (goal 0.4 s) and from the level request (curtain closed) to the level's
# first frame (goal 0.1 s), from the run's report.
#   bench/screens.sh [build-dir]     (default build/release; the taps are for a 1280x720 screen)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for i in 1 2 3; do
    "$build/peppersnap" --headless --frames 200 --seed 1 --input bench/scenarios/menus-to-level2.json \
        --data-dir "$out/data$i" --report "$out/r$i.json" >/dev/null 2>&1
    python3 - "$out/r$i.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
assert r["scene"] == "level2", "the taps did not reach level2: " + r["scene"]
print(f'first Main frame {r["startup"]["firstMenuFrameSeconds"] * 1e3:.1f} ms after start (goal 400 ms); '
      f'level request to first level frame {r["loading"]["sceneSeconds"] * 1e3:.1f} ms (goal 100 ms)')
PY
done
