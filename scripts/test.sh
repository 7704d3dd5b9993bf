#!/usr/bin/env bash
# Second quick-start command: builds if needed and runs the whole test suite.
# With --sanitize it does the same in the Debug build under AddressSanitizer and
# UndefinedBehaviorSanitizer (build/asan).
set -euo pipefail
cd "$(dirname "$0")/.."

preset=release
if [ "${1:-}" = "--sanitize" ]; then
  preset=asan
fi

if [ ! -f "build/$preset/CMakeCache.txt" ]; then
  cmake --preset "$preset" >/dev/null
fi
cmake --build --preset "$preset" -j"$(nproc)"
ctest --preset "$preset" -j"$(nproc)"
