#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UBSan (warnings are
# errors) and runs every test. Usage: scripts/test.sh [build folder]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/test}"
bash "$root/scripts/setup.sh"

# The house style (.clang-format, checked with Debian's clang-format 14): a file that does not
# match fails the run before anything is built.
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -d '' sources < <(git -C "$root" ls-files -z '*.cpp' '*.h' '*.c')
else
  mapfile -d '' sources < <(cd "$root" && find . -path ./build -prune -o -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print0)
fi
if ! (cd "$root" && clang-format --dry-run -Werror "${sources[@]}"); then
  echo "format: the files above differ from .clang-format; clang-format -i them" >&2
  exit 1
fi
echo "format: ${#sources[@]} source files match .clang-format"
jobs="$(nproc)"
[ "$jobs" -gt 12 ] && jobs=12
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DZAVO_SANITIZE=ON -DZAVO_WERROR=ON
cmake --build "$build" -j "$jobs"
# Libraries the sanitizer cannot see into (X11, fontconfig, the synthesiser) keep a few
# allocations for the life of the process; those are not our leaks.
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# The MIDI reader's fuzz target: a clang build with libFuzzer, ASan and UBSan, run for a bounded
# time over the committed songs. Any crash or sanitizer report fails the run.
fuzz_build="$build-fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$fuzz_build" -DCMAKE_BUILD_TYPE=Debug -DZAVO_FUZZ=ON -DZAVO_TESTS=OFF >/dev/null
cmake --build "$fuzz_build" -j "$jobs" --target zavomidi_fuzz
corpus="$(mktemp -d)"
trap 'rm -rf "$corpus"' EXIT
cp "$root"/tests/fixtures/musiclib/*.mid "$corpus"/
"$fuzz_build/bin/zavomidi_fuzz" -max_total_time="${ZAVO_FUZZ_SECONDS:-60}" -rss_limit_mb=1024 -print_final_stats=1 \
  "$corpus" 2>&1 | tail -n 12
echo "fuzz: MIDI reader ran ${ZAVO_FUZZ_SECONDS:-60} s without a fault"

# ThreadSanitizer over the tests that run threads: the music library's player, the mixer and
# the MIDI stream, posts from other threads to the window's queue, the shell's sound. Its own
# build (it cannot be combined with ASan); the tests' CMake sets TSAN_OPTIONS with the
# suppressions in scripts/tsan.supp (third-party runtimes only). Any report fails the run.
tsan_build="$build-tsan"
tsan_targets=(test_musiclib test_sound test_platform test_shell_io)
cmake -S "$root" -B "$tsan_build" -DCMAKE_BUILD_TYPE=Debug -DZAVO_TSAN=ON -DZAVO_WERROR=ON >/dev/null
cmake --build "$tsan_build" -j "$jobs" --target "${tsan_targets[@]}"
tsan_log="$tsan_build/tsan.log"
if ! ctest --test-dir "$tsan_build" --output-on-failure -j "$jobs" --timeout 600 \
  -L '^(musiclib|sound|platform|shell_io)$' >"$tsan_log" 2>&1; then
  cat "$tsan_log"
  exit 1
fi
tail -n 3 "$tsan_log"
echo "tsan: $(grep -c 'WARNING: ThreadSanitizer' "$tsan_log" || true) reports"

# Every test, last, so its summary closes the output. No retries: a test that fails once is a
# fault to find. The tests that drive a real window take turns (ctest resource lock).
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600
