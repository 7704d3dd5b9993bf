#!/usr/bin/env bash
# Compares two builds' loads of the same XLIFF files, every field of every
# message (tests/lexicon/shared/catalogdump): generated documents
# (tests/lexicon/shared/gen_xliff.py; loads that succeed and loads that stop at
# a unit without a source), the tests' XLIFF data, and the benchmark's Russian
# catalogs saved as XLIFF when the benchmark has made them.
# Usage: scripts/catalogloaddiff.sh REFERENCE_BUILD [BUILD]
#   e.g. scripts/catalogloaddiff.sh /work/main/build/release
set -euo pipefail
cd "$(dirname "$0")/.."
reference=${1:?usage: scripts/catalogloaddiff.sh REFERENCE_BUILD [BUILD]}
build=${2:-build/release}
tool=tests/lexicon/shared/catalogdump
for dir in "$reference" "$build"; do
  if [ ! -x "$dir/$tool" ]; then
    echo "no $dir/$tool: build the catalogdump target there first" >&2
    exit 2
  fi
done
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
for seed in 1 2 3 4 5 6; do
  python3 tests/lexicon/shared/gen_xliff.py "$seed" 4000 >"$work/generated-$seed.xlf"
done
for seed in 7 8 9; do
  python3 tests/lexicon/shared/gen_xliff.py "$seed" 300 0.01 >"$work/stopping-$seed.xlf"
done
cp tests/data/lexicon/*.xlf "$work/"
if [ -f "$build/bench/catalog-ru.po" ]; then
  "$build/bin/tsconvert" "$build/bench/catalog-ru.po" -o "$work/benchmark-ru.xlf" >/dev/null 2>&1 || true
fi
status=0
for file in "$work"/*.xlf; do
  # A load that stops with an error answers 1; its dump is compared all the same.
  "$reference/$tool" "$file" >"$file.reference" || true
  "$build/$tool" "$file" >"$file.new" || true
  name=$(basename -- "$file")
  if cmp -s "$file.reference" "$file.new"; then
    echo "same: $name ($(grep -c '^message ' "$file.new" || true) messages)"
  else
    echo "DIFFERS: $name"
    diff "$file.reference" "$file.new" | head -20 || true
    status=1
  fi
done
exit "$status"
