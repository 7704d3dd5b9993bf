#!/bin/bash
# Every reflection file written for the fixtures compiles with g++ and
# clang++, as C++17 and as C++20, against the stand-in framework headers,
# without a warning.
set -u
source_dir=$1
fixture_dir=$2
program=${3:-}
status=0
# The program's own output for a header, with its JSON description.
if [ -n "$program" ]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    cp "$source_dir/harness/programinput.h" "$work/"
    (cd "$work" && "$program" -o programinput.cpp --output-json programinput.h) || { echo "FAILED: reflgen"; exit 1; }
    /usr/bin/python3 -m json.tool "$work/programinput.cpp.json" > /dev/null || { echo "FAILED: JSON"; status=1; }
    grep -q "vela_meta_stringdata_outer__Colors" "$work/programinput.cpp" || { echo "FAILED: namespace"; status=1; }
    set -- "$work/programinput.cpp"
else
    set --
fi
compilers=()
for c in g++ clang++-14; do
    command -v "$c" > /dev/null && compilers+=("$c")
done
[ ${#compilers[@]} -eq 2 ] || { echo "needs g++ and clang++-14"; exit 77; }
for c in "${compilers[@]}"; do
  for std in c++17 c++20; do
    for f in "$fixture_dir"/widget.cpp "$fixture_dir"/gadget.cpp "$fixture_dir"/plugin.cpp \
             "$fixture_dir"/strings.cpp "$fixture_dir"/vela.cpp "$@"; do
        if ! "$c" -std=$std -fsyntax-only -Wall -Wextra -Werror -I "$source_dir/stub" -I "$source_dir/harness" \
                -I "$(dirname "$f")" "$f"; then
            echo "FAILED: $c -std=$std $f"
            status=1
        fi
    done
  done
done
exit $status
