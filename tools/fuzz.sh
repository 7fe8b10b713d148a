#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a set time on its seed corpus.
#   tools/fuzz.sh BUILD_DIR SECONDS
# Each target fuzzes from tests/fuzz/corpus/<target>/ into a scratch copy, so the committed
# seeds never change; crashes land in tests/fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?build dir}
seconds=${2:-60}
mkdir -p tests/fuzz/artifacts
status=0
for exe in "$build"/tests/fuzz/fuzz_*; do
  [ -x "$exe" ] || continue
  name=$(basename "$exe")
  seeds=tests/fuzz/corpus/${name#fuzz_}
  work=$(mktemp -d)
  [ -d "$seeds" ] && cp -r "$seeds"/. "$work"/
  echo "fuzz: $name for ${seconds}s"
  if ! ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$PWD/tools/lsan.supp \
        "$exe" -max_total_time="$seconds" -rss_limit_mb=4096 -timeout=10 \
        -print_final_stats=1 -artifact_prefix=tests/fuzz/artifacts/ "$work" >"$work.log" 2>&1; then
    tail -n 60 "$work.log"
    status=1
  else
    grep -E 'stat::number_of_executed_units|cov:' "$work.log" | tail -n 2 || true
  fi
  rm -rf "$work" "$work.log"
done
exit $status
