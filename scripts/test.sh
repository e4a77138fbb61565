#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UBSan (warnings are
# errors) and runs every test. Usage: scripts/test.sh [build folder]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/test}"
bash "$root/scripts/setup.sh"
jobs="$(nproc)"
[ "$jobs" -gt 12 ] && jobs=12
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DZAVO_SANITIZE=ON -DZAVO_WERROR=ON
cmake --build "$build" -j "$jobs"
# Libraries the sanitizer cannot see into (X11, fontconfig, the synthesiser) keep a few
# allocations for the life of the process; those are not our leaks.
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600
