#!/usr/bin/env bash
# The busiest wave of the endless arena, played by the bot: a copy of the content whose level0
# draws only its largest wave, run headless for the given minutes of game time. Prints the frame
# cost (logic and physics, no drawing) against the 16.7 ms budget and the peak memory, for a short
# and a long run so that growth shows.
# Usage: bench/endless-busiest.sh [build dir, default build/release] [minutes, default 10]
set -euo pipefail
build="${1:-build/release}"
minutes="${2:-10}"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp -r assets "$tmp/assets"
python3 - "$tmp/assets/scenes/level0.json" <<'PY'
import json, sys
path = sys.argv[1]
scene = json.load(open(path))
level = next(c for c in scene["objects"][0]["components"] if c["type"] == "Level")
level["waves"] = [max(level["waves"], key=lambda w: sum(g["count"] for g in w["waveDatas"]))]
print("busiest wave:", ", ".join(f'{g["count"]} {g["mob"]["template"].split("/")[-1]}' for g in level["waves"][0]["waveDatas"]))
json.dump(scene, open(path, "w"))
PY
for frames in 3600 $((minutes * 3600)); do
  /usr/bin/time -v env PEPPER_ASSETS="$tmp/assets" "$build/peppersnap" --headless --bot --seed 5 --scene level0 \
    --frames "$frames" --data-dir "$tmp/data$frames" --report "$tmp/r$frames.json" >/dev/null 2>"$tmp/t$frames.txt"
  python3 - "$tmp/r$frames.json" "$tmp/t$frames.txt" "$frames" <<'PY'
import json, re, sys
r = json.load(open(sys.argv[1])); t = open(sys.argv[2]).read(); frames = int(sys.argv[3])
rss = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", t).group(1)) / 1024
fc = r["frameCost"]; run = r["run"]; budget = 1 / 60
print(f"{frames / 3600:.0f} min: mean {fc['mean'] * 1e6:.1f} us ({fc['mean'] / budget:.4f} of the budget), "
      f"worst {fc['max'] * 1e3:.2f} ms ({fc['max'] / budget:.3f}), worst after the first frame "
      f"{fc['maxAfterFirstFrame'] * 1e3:.2f} ms ({fc['maxAfterFirstFrame'] / budget:.3f}); peak memory {rss:.0f} MB; "
      f"waves cleared {run['wave']}, kills {run['kills']}, deaths {run['starts'] - 1}")
PY
done
