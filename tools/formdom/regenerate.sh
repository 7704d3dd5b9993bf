#!/usr/bin/env bash
# Rewrites the committed form records from tools/formdom/records.txt.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
python3 "$root/tools/formdom/generate_records.py" "$root/tools/formdom/records.txt" \
  "$root/formgen/formdom/domrecords.h" "$root/formgen/formdom/domrecords.cpp" "$root/tests/formgen/formdomdump.cpp"
