#!/usr/bin/env bash
# Runs the benchmarks on demand and prints each pair with its ratio. Installs the
# peers some benchmarks compare against (the Unicode library, RapidJSON, gn) when
# run as root.
# Usage: scripts/bench.sh [name-filter]   e.g. scripts/bench.sh utf8
set -euo pipefail
cd "$(dirname "$0")/.."

# installPeer PACKAGE WHAT: installs a peer package, or says what is left out.
installPeer() {
  if ! dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; then
    if [ "$(id -u)" = 0 ]; then
      DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$1" </dev/null ||
        echo "note: $1 not installed; $2 is left out" >&2
    else
      echo "note: install $1 to include $2" >&2
    fi
  fi
}
installPeer libicu-dev "its comparison"
installPeer rapidjson-dev "the JSON writer's benchmark"
installPeer hyperfine "the catalog tools' comparison with the gettext tools"
installPeer generate-ninja "cobble -nodepend's comparison with gn gen"
installPeer xsltproc "the form round trip's comparison with an identity transform"
installPeer node-acorn "the declarative lexer's comparison with acorn"
installPeer libglib2.0-dev-bin "respack's comparison with glib-compile-resources"

cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)"
for bench in build/release/bench/bench_*; do
  case "$(basename "$bench")" in
    *"${1:-}"*) echo "== $(basename "$bench")"; "$bench" ;;
  esac
done
case catalogtools in
  *"${1:-}"*) echo "== catalogtools"; bench/catalogtools.sh build/release/bin || true ;;
esac
