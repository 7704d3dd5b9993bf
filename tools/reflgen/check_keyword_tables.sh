#!/usr/bin/env bash
# Checks that the committed keyword automata are exactly what the generator
# makes of its spelling lists. Exits 0 when they match, 1 on a difference,
# 77 ("skipped") without python3.
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
command -v python3 >/dev/null 2>&1 || { echo "skipped: no python3"; exit 77; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 "$root/tools/reflgen/generate_keyword_tables.py" "$work/out.cpp" || exit 1
if ! cmp -s "$work/out.cpp" "$root/reflgen/reflgenkeywords.cpp"; then
  echo "FAIL: reflgen/reflgenkeywords.cpp differs from the generator's output:"
  diff -u "$root/reflgen/reflgenkeywords.cpp" "$work/out.cpp" | head -n 20
  exit 1
fi
echo "ok: keyword tables reproduced"
