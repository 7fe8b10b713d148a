#!/usr/bin/env bash
# Builds zubel4 (installing what is missing) and runs it with the given arguments; without
# arguments it opens the shipped example, a curved annulus of degree-3 triangles with a field
# (written at build time by tools/make_example.cpp).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target zubel4 zub_example
if [ $# -eq 0 ]; then
  exec build/zubel4 -in build/examples/annulus_p3.meshb
fi
exec build/zubel4 "$@"
