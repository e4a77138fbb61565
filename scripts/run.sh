#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it from the disc image.
# ZAVO_WINDOWED=1 opens an ordinary window instead of full screen.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/release"
bash "$root/scripts/setup.sh"
jobs="$(nproc)"
[ "$jobs" -gt 12 ] && jobs=12
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZAVO_TESTS=OFF >/dev/null
cmake --build "$build" -j "$jobs"
disc="$build/disc"
if [ -x "$disc/ZAVOSEL" ]; then
  cd "$disc" && exec ./ZAVOSEL "$@"
fi
cd "$disc/DAT2" && exec ./ZAVO95.EXE "$@"
