#!/usr/bin/env bash
# Regenerates the declarative parser's tables from the grammar into OUTPUT_DIR
# (default: the committed lexicon/zvmljs/, files zvmljsgrammar_p.cpp and
# zvmljsgrammar_p.h). Exits 77 when bison is not installed, so that CTest
# counts the check as skipped.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${1:-$here/../../lexicon/zvmljs}"
command -v bison >/dev/null || { echo "bison not installed" >&2; exit 77; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
bison --xml="$work/report.xml" -o "$work/parser.c" "$here/zvmljs.y"
python3 "$here/../xmlgrammar/generate_tables.py" --zvmljs "$here/zvmljs.y" "$work/report.xml" \
  "$out/zvmljsgrammar_p.cpp" "$out/zvmljsgrammar_p.h"
