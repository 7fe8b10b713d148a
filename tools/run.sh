#!/usr/bin/env bash
# Builds zubel4 (installing what is missing) and runs it with the given arguments in the folder
# it was started from, so that file names on the line are the caller's (tools/run.sh -in
# wing.meshb opens ./wing.meshb); without arguments it opens the shipped example, a curved
# annulus of degree-3 triangles with a field (written at build time by tools/make_example.cpp).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
(
  cd "$root"
  tools/setup.sh
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j"$(nproc)" --target zubel4 zub_example
)
if [ $# -eq 0 ]; then
  exec "$root/build/zubel4" -in "$root/build/examples/annulus_p3.meshb"
fi
exec "$root/build/zubel4" "$@"
