#!/bin/bash
# Every reflection file written for the fixtures compiles with g++ and
# clang++ against the stand-in framework headers, without a warning.
set -u
source_dir=$1
fixture_dir=$2
status=0
compilers=()
for c in g++ clang++-14; do
    command -v "$c" > /dev/null && compilers+=("$c")
done
[ ${#compilers[@]} -eq 2 ] || { echo "needs g++ and clang++-14"; exit 77; }
for c in "${compilers[@]}"; do
    for f in "$fixture_dir"/widget.cpp "$fixture_dir"/gadget.cpp "$fixture_dir"/plugin.cpp \
             "$fixture_dir"/strings.cpp "$fixture_dir"/vela.cpp "$@"; do
        [ "$f" = "$source_dir" ] || [ "$f" = "$fixture_dir" ] && continue
        if ! "$c" -std=c++17 -fsyntax-only -Wall -Wextra -Werror -I "$source_dir/stub" -I "$source_dir/harness" "$f"; then
            echo "FAILED: $c $f"
            status=1
        fi
    done
done
exit $status
