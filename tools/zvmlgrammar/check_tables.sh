#!/usr/bin/env bash
# Checks that the committed parse tables of the declarative parser are exactly
# what bison and the generator make of tools/zvmlgrammar/zvmljs.y. Exits 0 when
# they match, 1 on a difference, 77 ("skipped") without bison or python3.
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
command -v bison >/dev/null 2>&1 || { echo "skipped: bison is not installed"; exit 77; }
command -v python3 >/dev/null 2>&1 || { echo "skipped: python3 is not installed"; exit 77; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The generator itself refuses other figures and conflicts than the grammar's.
if ! bash "$root/tools/zvmlgrammar/regenerate.sh" "$work" >"$work/log" 2>&1; then
  cat "$work/log"
  echo "FAIL: the generator stopped"
  exit 1
fi
cat "$work/log"
status=0
for f in zvmljsgrammar_p.cpp zvmljsgrammar_p.h; do
  if ! cmp -s "$work/$f" "$root/lexicon/zvmljs/$f"; then
    echo "FAIL: lexicon/zvmljs/$f differs from the generator's output:"
    diff -u "$root/lexicon/zvmljs/$f" "$work/$f" | head -n 20
    status=1
  fi
done
[ $status = 0 ] && echo "ok: parse tables reproduced"
exit $status
