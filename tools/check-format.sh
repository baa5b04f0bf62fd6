#!/usr/bin/env bash
# Fails when a tracked C++ file differs from the project's .clang-format (fix with
# `tools/check-format.sh --fix`). The test command runs it first.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
out=$(mktemp)
trap 'rm -f "$out"' EXIT
if ! clang-format --dry-run --Werror "${files[@]}" 2>"$out"; then
  grep -E "^[^ ].*: (error|warning):" "$out" | cut -d: -f1 | sort -u | sed 's/^/not formatted: /'
  echo "Format them with: tools/check-format.sh --fix" >&2
  exit 1
fi
