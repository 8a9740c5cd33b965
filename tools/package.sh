#!/usr/bin/env bash
# Builds Drover.asi alone into dist/: the one file a player copies into the game folder.
# The test build's stand-in ScriptHookRDR2.dll is never part of it.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/package
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DDROVER_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target Drover

rm -rf dist
mkdir -p dist
cp "$build/bin/Drover.asi" dist/
x86_64-w64-mingw32-strip --strip-unneeded dist/Drover.asi
bash tools/check-asi-imports.sh x86_64-w64-mingw32-objdump dist/Drover.asi >/dev/null
echo "dist/Drover.asi"
