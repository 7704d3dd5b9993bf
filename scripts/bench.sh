#!/usr/bin/env bash
# Runs the benchmarks on demand and prints each pair with its ratio. Installs the
# peers some benchmarks compare against (the Unicode library, RapidJSON) when run
# as root.
# Usage: scripts/bench.sh [name-filter]   e.g. scripts/bench.sh utf8
set -euo pipefail
cd "$(dirname "$0")/.."

if ! dpkg-query -W -f='${Status}' libicu-dev 2>/dev/null | grep -q "install ok installed"; then
  if [ "$(id -u)" = 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends libicu-dev </dev/null ||
      echo "note: libicu-dev not installed; its comparison is left out" >&2
  else
    echo "note: install libicu-dev to include its comparison" >&2
  fi
fi

if ! dpkg-query -W -f='${Status}' rapidjson-dev 2>/dev/null | grep -q "install ok installed"; then
  if [ "$(id -u)" = 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends rapidjson-dev </dev/null ||
      echo "note: rapidjson-dev not installed; the JSON writer's benchmark is left out" >&2
  else
    echo "note: install rapidjson-dev to build the JSON writer's benchmark" >&2
  fi
fi

cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)"
for bench in build/release/bench/bench_*; do
  case "$(basename "$bench")" in
    *"${1:-}"*) echo "== $(basename "$bench")"; "$bench" ;;
  esac
done
