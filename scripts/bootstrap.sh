#!/usr/bin/env bash
# First quick-start command: installs the Debian packages the build needs (through
# apt-get when run as root, otherwise it prints what to install), then configures
# and builds everything in build/release.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(g++ cpp linux-libc-dev make cmake ninja-build pkg-config zlib1g-dev libzstd-dev googletest libgtest-dev libbenchmark-dev bison libxml2-utils libxml2-dev xutils-dev zstd gettext libtool-bin clang libclang-rt-14-dev nodejs node-acorn python3-cbor2 libcbor-dev)
# MSBuild's engine evaluates the projects the Visual Studio generator writes.
packages+=(mono-xbuild)
optional=(ccache libgettextpo-dev hyperfine binutils-mingw-w64-x86-64 gcc-mingw-w64-x86-64 python3-openstep-plist)
# The MinGW cross builds and the runs of what they make.
optional+=(g++-mingw-w64-x86-64 wine64)
optional+=(xmlstarlet)
# glib-compile-resources: the peer of respack's bundle benchmark.
optional+=(libglib2.0-dev-bin)
# gn: the peer of cobble -nodepend in the makefile benchmark.
optional+=(generate-ninja)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
missing_optional=()
for p in "${optional[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing_optional+=("$p")
done

if ((${#missing[@]} + ${#missing_optional[@]})); then
  if [ "$(id -u)" = 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq </dev/null
    apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
    if ((${#missing_optional[@]})); then
      apt-get install -y -qq --no-install-recommends "${missing_optional[@]}" </dev/null ||
        echo "note: optional packages not installed: ${missing_optional[*]}" >&2
    fi
  elif ((${#missing[@]})); then
    echo "Missing packages; install them with:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
fi

cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)"

# The main job on the bundled example, one "subdirs" project: cobble writes
# its top makefile, and make writes each sub-project's makefile as it enters
# it (the libraries first, with their meta files, then the application's,
# which links both through them) and builds all three; the program runs
# through its $ORIGIN run-time path.
echo "== cobble in examples; make -j in examples"
cobble="$PWD/build/release/bin/cobble"
(cd examples && "$cobble")
make -C examples -j"$(nproc)" --no-print-directory
examples/hello/hello
