#!/usr/bin/env bash
# The save on a full disk and on a read-only one, on a real small file system (needs root to
# mount it). Usage: bench/save-disk.sh [build dir, default build/release]
set -euo pipefail
bin="${1:-build/release}/SaveDiskBench"
dir=$(mktemp -d)
trap 'umount "$dir" 2>/dev/null || true; rmdir "$dir"' EXIT
mount -t tmpfs -o size=512k tmpfs "$dir"
echo "== a 512 KiB disk that fills up"
"$bin" full "$dir"
rm -f "$dir/filler"
echo "== the same disk made read-only"
mount -o remount,ro "$dir"
"$bin" readonly "$dir"
