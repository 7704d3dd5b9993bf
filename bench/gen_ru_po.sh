#!/bin/sh
# gen_ru_po.sh OUT: the machine's Russian catalogs, unpacked with msgunfmt
# and merged with msgcat --use-first into one PO file (the input of the PO
# and XLIFF benchmark). Without any, OUT is left empty and the benchmark
# program ends with status 77.
set -e
out=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
n=0
for mo in /usr/share/locale/ru/LC_MESSAGES/*.mo; do
  [ -f "$mo" ] || continue
  n=$((n + 1))
  msgunfmt -o "$dir/$n.po" "$mo" 2>/dev/null || rm -f "$dir/$n.po"
done
if [ "$n" -eq 0 ]; then : > "$out"; exit 0; fi
msgcat --use-first --to-code=UTF-8 -o "$out" "$dir"/*.po 2>/dev/null
