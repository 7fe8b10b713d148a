#!/usr/bin/env bash
# tools/run.sh as a user starts it from a folder of their own: a copy of the script in a tree
# whose set-up, build tool and program are stand-ins that say where they ran and with what.
# The set-up and the build run at the top of the tree; the program runs in the caller's folder
# with the caller's arguments as given, so a relative file name is the caller's file.
set -euo pipefail
script=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
repo="$tmp/repo"
user="$tmp/a user's folder"
mkdir -p "$repo/tools" "$repo/build" "$tmp/bin" "$user"
cp "$script" "$repo/tools/run.sh"
log="$tmp/log"
printf '#!/bin/sh\necho "setup in $PWD" >> "%s"\n' "$log" > "$repo/tools/setup.sh"
printf '#!/bin/sh\necho "cmake in $PWD" >> "%s"\n' "$log" > "$tmp/bin/cmake"
printf '#!/bin/sh\nprintf "zubel4 in %%s:" "$PWD"; for a in "$@"; do printf " [%%s]" "$a"; done; echo\n' \
  > "$repo/build/zubel4"
chmod +x "$repo/tools/run.sh" "$repo/tools/setup.sh" "$tmp/bin/cmake" "$repo/build/zubel4"

failed=0
expect() {
  if [ "$1" != "$2" ]; then
    echo "FAILED: $3"
    echo "  got:      $1"
    echo "  expected: $2"
    failed=1
  fi
}

cd "$user"
for launch in "$repo/tools/run.sh" "../repo/tools/run.sh"; do
  : > "$log"
  out=$(PATH="$tmp/bin:$PATH" "$launch" -in wing.meshb -sol "my field.solb")
  expect "$out" "zubel4 in $user: [-in] [wing.meshb] [-sol] [my field.solb]" "$launch with arguments"
  expect "$(cat "$log")" "$(printf 'setup in %s\ncmake in %s\ncmake in %s' "$repo" "$repo" "$repo")" \
    "$launch: set-up and build at the top of the tree"
  expect "$PWD" "$user" "$launch: the caller stays in its folder"
done
out=$(PATH="$tmp/bin:$PATH" "$repo/tools/run.sh")
expect "$out" "zubel4 in $user: [-in] [$repo/build/examples/annulus_p3.meshb]" "without arguments: the example"
exit $failed
