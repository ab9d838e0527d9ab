#!/usr/bin/env bash
# Checks that every source is formatted and that every include keeps to the
# layers, then builds Lumo and runs every test twice: a normal build and one
# with AddressSanitizer and UndefinedBehaviorSanitizer; then the threaded
# render tests once more in a small ThreadSanitizer build. A compiler warning
# fails every build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs=$(nproc)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# No test may wait for a person: no display, no terminal input.
unset DISPLAY

run_suite() {
    local dir=$1; shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMO_WERROR=ON "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
    ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 900 </dev/null
}

echo "== formatting"
bash scripts/check-format.sh
echo "== layers"
bash scripts/check-layers.sh
echo "== normal build"
run_suite build
echo "== sanitizer build"
run_suite build-asan -DLUMO_SANITIZE=ON -DLUMO_BUILD_BENCH=OFF
echo "== thread sanitizer build (threaded renders)"
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMO_WERROR=ON \
    -DLUMO_SANITIZE_THREAD=ON -DLUMO_BUILD_BENCH=OFF >/dev/null
cmake --build build-tsan -j "$jobs" --target tracer_tests
# The fatal handlers end the program from inside the floating-point signal
# handler, as they always have; that is not what this run looks for.
TSAN_OPTIONS=report_signal_unsafe=0:halt_on_error=1 \
    ctest --test-dir build-tsan -j "$jobs" --output-on-failure --timeout 900 \
    -R '^(ThreadedRender|Renderers|SurfacePlacement)\.' </dev/null
