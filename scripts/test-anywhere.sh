#!/usr/bin/env bash
# Runs the test command on fresh clones of the current commit at awkward
# places: under each BASE directory given, one clone in a directory whose name
# holds a blank and one in a directory whose name holds non-ASCII letters.
# Everything is written below BASE, in a new directory that other users
# cannot enter (mktemp's mode 0700), as a clone in a home directory lies: the
# clones, their builds and the logs. The clones are removed afterwards unless
# --keep is given; the logs stay where a run failed. Uncommitted changes are
# not part of the clones.
#
#   scripts/test-anywhere.sh [--keep] [--command "CMD"] BASE...
#
# CMD (default scripts/test.sh) runs in each clone's top directory, e.g.
# --command .ci/run or --command "scripts/test.sh --sanitize". The status is
# 0 when it passed in every clone. The builds use as many jobs as nproc
# reports: run under taskset to use fewer cores. ccache (where the build uses
# it) writes to its own cache as it always does.
set -euo pipefail

usage() {
  echo "usage: $0 [--keep] [--command CMD] BASE..." >&2
  exit 2
}

keep=0
command=scripts/test.sh
while [ $# -gt 0 ]; do
  case "$1" in
    --keep) keep=1; shift ;;
    --command) [ $# -ge 2 ] || usage; command=$2; shift 2 ;;
    --) shift; break ;;
    -*) usage ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || usage

repo=$(cd "$(dirname "$0")/.." && pwd)
commit=$(git -C "$repo" rev-parse HEAD)

failed=0
summary=()
for base in "$@"; do
  if [ ! -d "$base" ]; then
    echo "test-anywhere: $base is not a directory" >&2
    failed=1
    summary+=("$base: not a directory")
    continue
  fi
  work=$(mktemp -d "$(cd "$base" && pwd)/test-anywhere.XXXXXX")
  base_failed=0
  for name in "My Projects" "Projekt-$(printf '\xc3\xa9\xc3\xa8\xc3\xbc')"; do
    clone="$work/$name/vela"
    mkdir -p "$work/$name"
    git clone --quiet --no-checkout "$repo" "$clone"
    git -C "$clone" checkout --quiet --detach "$commit"
    log="$work/$name.log"
    echo "test-anywhere: $clone: $command (log $log)"
    start=$(date +%s)
    # ccache takes paths below the clone as relative ones, so that what other
    # checkouts compiled serves here too.
    if (cd "$clone" && CCACHE_BASEDIR="$clone" bash -c "$command") >"$log" 2>&1 </dev/null; then
      result=passed
    else
      result="FAILED (status $?)"
      failed=1
      base_failed=1
      tail -n 40 "$log"
    fi
    seconds=$(($(date +%s) - start))
    line="$clone: $result in $((seconds / 60))m$((seconds % 60))s"
    echo "test-anywhere: $line"
    summary+=("$line")
    if [ "$keep" = 0 ]; then
      # The suite leaves read-only trees behind only on failure; open them first.
      chmod -R u+w "$work/$name" 2>/dev/null || true
      rm -rf "${work:?}/$name"
    fi
  done
  if [ "$keep" = 0 ] && [ "$base_failed" = 0 ]; then
    rm -rf "$work"
  else
    summary+=("logs in $work")
  fi
done

echo
echo "test-anywhere: commit $commit, command: $command"
printf '  %s\n' "${summary[@]}"
exit "$failed"
