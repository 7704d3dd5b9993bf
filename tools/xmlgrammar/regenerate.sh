#!/usr/bin/env bash
# Regenerates the reader's parse tables from the grammar into OUTPUT (default:
# the committed corelib/serialization/zvxmlstreamgrammar_p.cpp). Exits 77 when
# bison is not installed, so that CTest counts the check as skipped.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${1:-$here/../../corelib/serialization/zvxmlstreamgrammar_p.cpp}"
command -v bison >/dev/null || { echo "bison not installed" >&2; exit 77; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
bison --xml="$work/report.xml" -o "$work/parser.c" "$here/xmlstream.y"
python3 "$here/generate_tables.py" "$work/report.xml" "$out"
