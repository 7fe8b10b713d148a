#!/usr/bin/env bash
# Builds zubel4 and runs every test: the normal build, everything again under AddressSanitizer +
# UndefinedBehaviorSanitizer, the procedural libraries under ThreadSanitizer, and a short libFuzzer
# run of every fuzz target.
#   tools/check.sh                 everything
#   FUZZ_SECONDS=600 tools/check.sh   a longer fuzz run (default 60 s per target, 20 on 2-3 cores)
#   SKIP_SANITIZE=1 / SKIP_FUZZ=1      leave a stage out while working
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh

jobs=$(nproc)
# Five targets run side by side on five cores or more; on two or three they take turns, and a
# third of the time each keeps the stage about as long as on a larger machine.
if [ "$jobs" -ge 4 ]; then fuzz_seconds=${FUZZ_SECONDS:-60}; else fuzz_seconds=${FUZZ_SECONDS:-20}; fi
start=$SECONDS
stage() { echo "== $* (at $((SECONDS - start)) s)"; }
# Each build tree takes gigabytes: on a CI machine a tree is removed once its tests have passed,
# so the run needs room for one tree at a time.
echo "== free space: $(df -h --output=avail . | tail -1 | tr -d ' ')"
finished_with() {
  if [ -n "${CI:-}" ]; then rm -rf "$1"; fi
}
# Line tables are all that sanitizer reports and failing tests need; full debug information
# doubles the size of a tree and adds to every compile and link.
optimized=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
           "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")
# The sanitizer build keeps its assertions; -O1 is the sanitizers' own advice for a usable speed
# (the test programs themselves compile at -O0 in every build: tests/CMakeLists.txt).
checked=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_C_FLAGS_DEBUG=-O1 -g1" "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1")
# An instrumented test process costs 0.3-1 s to start and end, more than most tests: the
# sanitizer builds run each program's tests in processes of about ten (a failing case's output
# names the failing tests).
shards=(-DZUB_TEST_SHARDS=ON)

# The precompiled headers (100-150 MB each) pay on a few cores and cost on many: every unit
# maps one, and with eight compilers at once the page faults cost more than the parsing saved
# (plain build on eight cores: 279 s with them, 192 s without; on two cores: 558 s with
# them, 715 s without).
if [ "$jobs" -le 4 ]; then pch=ON; else pch=OFF; fi
optimized+=("-DZUB_PCH=$pch")
checked+=("-DZUB_PCH=$pch")

# Rendering tests need a display; they get a virtual one, which must not reset (and refuse
# connections for a moment) each time its last client leaves. CTest runs as many test processes
# as there are cores, and llvmpipe would start a rendering thread per core in each: two each
# finish the rendering tests sooner on eight cores (74 s -> 61 s).
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
run_ctest() {
  local dir=$1
  shift
  if command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --test-dir "$dir" -j"$jobs" --output-on-failure "$@"
  else
    ctest --test-dir "$dir" -j"$jobs" --output-on-failure "$@"
  fi
}

stage "build and test"
cmake -S . -B build -G Ninja "${optimized[@]}" >/dev/null
cmake --build build -j"$jobs"
stage "tests"
run_ctest build
finished_with build

if [ -z "${SKIP_SANITIZE:-}" ]; then
  stage "everything again under ASan + UBSan"
  cmake -S . -B build-asan -G Ninja "${checked[@]}" "${shards[@]}" -DZUB_SANITIZE=ON -DZUB_BENCH=OFF >/dev/null
  cmake --build build-asan -j"$jobs"
  stage "tests under ASan + UBSan"
  # The leak check at the end of a process that loads the CAD and window libraries symbolizes
  # the stacks of blocks those libraries keep, to match them against the runtime's built-in
  # suppressions: 0.3 s at every end of the program, which the batch tests start about 700
  # times. The run leaves stacks as addresses; the tests that fail run again with names.
  if ! ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:symbolize=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan -LE "gl|generator" -j"$jobs" --output-on-failure; then
    echo "== the failed tests again, their stacks symbolized"
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      ctest --test-dir build-asan --rerun-failed -j"$jobs" --output-on-failure || true
    exit 1
  fi
  # The OpenGL tests run with leak detection off: Mesa's llvmpipe keeps 112 bytes from its
  # generated code until exit, with no module name to suppress them by. Out-of-bounds access
  # and undefined behaviour in our drawing code are still caught; the scene window's own
  # releases are checked by its tests.
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_ctest build-asan -L gl
  finished_with build-asan
fi

if [ -z "${SKIP_SANITIZE:-}" ]; then
  stage "procedural libraries under ThreadSanitizer (the cut selections and jacobians run pools)"
  # Only the test programs that start threads (label threads) are built here: in the others
  # there is nothing for ThreadSanitizer to watch, and they ran in both builds above (where the
  # thread watch fails a test of theirs that starts a thread). The components are the folders
  # that may hold such programs (ZUB_THREADS_FOLDERS, cmake/ZubTesting.cmake, which checks it).
  cmake -S . -B build-tsan -G Ninja "${optimized[@]}" "${shards[@]}" -DZUB_TSAN=ON -DZUB_GUI=OFF \
        -DZUB_BENCH=OFF -DZUB_COMPONENTS="kmf;support;bezier;meshlib" -DZUB_TEST_LABEL=threads >/dev/null
  cmake --build build-tsan -j"$jobs"
  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    ctest --test-dir build-tsan -j"$jobs" --output-on-failure
  finished_with build-tsan
fi

if [ -z "${SKIP_FUZZ:-}" ] && [ -f tests/fuzz/CMakeLists.txt ]; then
  stage "fuzzing, ${fuzz_seconds} s per target"
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja "${optimized[@]}" \
        -DZUB_FUZZ=ON -DZUB_GUI=OFF -DZUB_BENCH=OFF -DBUILD_TESTING=ON >/dev/null
  cmake --build build-fuzz -j"$jobs" --target zub_fuzz_targets
  tools/fuzz.sh build-fuzz "$fuzz_seconds"
fi
stage "all checks passed"
