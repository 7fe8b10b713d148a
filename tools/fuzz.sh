#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a set time on its seed corpus.
#   tools/fuzz.sh BUILD_DIR SECONDS
# Each target fuzzes from tests/fuzz/corpus/<target>/ into a scratch copy, so the committed
# seeds never change; crashes land in tests/fuzz/artifacts/. Targets run side by side, as many
# at a time as there are cores; each reports when all have ended, in a fixed order.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?build dir}
seconds=${2:-60}
mkdir -p tests/fuzz/artifacts
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Memory: -rss_limit_mb holds what a run uses, and libFuzzer also reports a single allocation
# above -malloc_limit_mb, left at its default: the same 4 GB. Such a block is a fault even when
# nothing writes to it. The CGNS library keeps the blocks it allocated for a file it refuses,
# and the leak check reads them through, every thread stopped, before any limit is looked at:
# an 8 GB block became 8 GB resident. Where memory cannot be promised, the library's calloc
# fails and the library ends the program. A file that would make a library ask for gigabytes is
# refused before the library sees it (corpus/cgns/adf_huge_children.cgns is such a file).
fuzz_one() {
  local exe=$1 name seeds work
  name=$(basename "$exe")
  seeds=tests/fuzz/corpus/${name#fuzz_}
  work=$scratch/$name
  mkdir -p "$work"
  [ -d "$seeds" ] && cp -r "$seeds"/. "$work"/
  if ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$PWD/tools/lsan.supp \
       "$exe" -max_total_time="$seconds" -rss_limit_mb=4096 -timeout=10 \
       -print_final_stats=1 -artifact_prefix=tests/fuzz/artifacts/ "$work" >"$work.log" 2>&1; then
    echo 0 >"$work.status"
  else
    echo 1 >"$work.status"
  fi
}

targets=()
for exe in "$build"/tests/fuzz/fuzz_*; do
  [ -x "$exe" ] && targets+=("$exe")
done
slots=$(nproc)
# On fewer cores than targets they take turns; past two turns each target's time is cut so that
# the stage lasts two turns of the set time (two cores, five targets: three turns of 40 s).
turns=$(( (${#targets[@]} + slots - 1) / slots ))
if [ "$turns" -gt 2 ]; then
  seconds=$(( seconds * 2 / turns ))
  [ "$seconds" -ge 1 ] || seconds=1
fi
running=0
for exe in "${targets[@]}"; do
  if [ "$running" -ge "$slots" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  echo "fuzz: $(basename "$exe") for ${seconds}s"
  fuzz_one "$exe" &
  running=$((running + 1))
done
wait

status=0
for exe in "${targets[@]}"; do
  name=$(basename "$exe")
  if [ "$(cat "$scratch/$name.status" 2>/dev/null)" != 0 ]; then
    echo "fuzz: $name failed"
    tail -n 60 "$scratch/$name.log"
    status=1
  else
    echo "fuzz: $name"
    grep -E 'stat::number_of_executed_units|cov:' "$scratch/$name.log" | tail -n 2 || true
  fi
done
exit $status
