#!/usr/bin/env bash
# Installs what is missing, builds and runs every test with ctest:
#   build/          Release with g++: unit, GUI and app tests, benchmarks built
#   build-sanitize/ clang with AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer:
#                   the same tests plus a bounded fuzzing run of the state-block reader
# GUI tests run on a virtual X display.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"

"$root/scripts/install-deps.sh"

cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$root/build" -j "$jobs"

cmake -S "$root" -B "$root/build-sanitize" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DTOVRANI_SANITIZERS=address,undefined -DTOVRANI_BUILD_FUZZERS=ON \
    -DTOVRANI_BUILD_BENCHMARKS=OFF > /dev/null
cmake --build "$root/build-sanitize" -j "$jobs"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

status=0
for dir in build build-sanitize; do
    echo "== ctest in $dir"
    xvfb-run -a -s "-screen 0 1920x1280x24" \
        ctest --test-dir "$root/$dir" --output-on-failure -j "$jobs" || status=1
done
exit $status
