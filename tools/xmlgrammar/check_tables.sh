#!/usr/bin/env bash
# Checks that the committed parse tables of the XML stream reader are exactly
# what bison and the generator make of tools/xmlgrammar/xmlstream.y. Exits 0
# when they match, 1 on a difference, 77 ("skipped") without bison or python3.
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
command -v bison >/dev/null 2>&1 || { echo "skipped: bison is not installed"; exit 77; }
command -v python3 >/dev/null 2>&1 || { echo "skipped: python3 is not installed"; exit 77; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
if ! bash "$root/tools/xmlgrammar/regenerate.sh" "$work/zvxmlstreamgrammar_p.cpp" >"$work/log" 2>&1; then
  cat "$work/log"
  echo "FAIL: the generator stopped"
  exit 1
fi
cat "$work/log"
# bison itself refuses any other number of conflicts than the grammar's %expect.
if ! grep -q "^431 states" "$work/log"; then
  echo "FAIL: the automaton does not have 431 states"
  exit 1
fi
if ! cmp -s "$work/zvxmlstreamgrammar_p.cpp" "$root/corelib/serialization/zvxmlstreamgrammar_p.cpp"; then
  echo "FAIL: corelib/serialization/zvxmlstreamgrammar_p.cpp differs from the generator's output:"
  diff -u "$root/corelib/serialization/zvxmlstreamgrammar_p.cpp" "$work/zvxmlstreamgrammar_p.cpp" | head -n 20
  exit 1
fi
echo "ok: parse tables reproduced"
