#!/usr/bin/env bash
# Builds zubel4 (installing what is missing) and runs it with the given arguments.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target zubel4
exec build/zubel4 "$@"
