#!/usr/bin/env bash
# Installs the build into a scratch prefix and runs the generated-code checks
# (goldens, g++ under every guard combination, the Python fake run) with the
# installed formgen.
set -euo pipefail
build=$1
tests=$2
prefix=$(mktemp -d)
chmod 755 "$prefix" # other users run it too
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/formgen"
FORMGEN_INSTALLED="$prefix/bin/formgen" "$tests" --gtest_filter='FormgenGenerated.*:FormgenCli.*'
