#!/usr/bin/env bash
# Checks that the committed form records are exactly what the generator makes
# of tools/formdom/records.txt. Exits 0 when they match, 1 on a difference,
# 77 ("skipped") without python3.
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
command -v python3 >/dev/null 2>&1 || { echo "skipped: python3 is not installed"; exit 77; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 "$root/tools/formdom/generate_records.py" "$root/tools/formdom/records.txt" \
  "$work/domrecords.h" "$work/domrecords.cpp" "$work/formdomdump.cpp" || { echo "FAIL: the generator stopped"; exit 1; }
status=0
for pair in "domrecords.h:formgen/formdom/domrecords.h" "domrecords.cpp:formgen/formdom/domrecords.cpp" \
            "formdomdump.cpp:tests/formgen/formdomdump.cpp"; do
  made="$work/${pair%%:*}" committed="$root/${pair#*:}"
  if ! cmp -s "$made" "$committed"; then
    echo "FAIL: ${pair#*:} differs from the generator's output:"
    diff -u "$committed" "$made" | head -n 20
    status=1
  fi
done
[ "$status" = 0 ] && echo "ok: form records reproduced"
exit "$status"
