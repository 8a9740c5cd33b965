#!/usr/bin/env bash
# Makes the release: dist/Drover-<version>.zip with Drover.asi, Drover.ini and README.txt, the
# three files a player unpacks into the game folder. The version is the CMake project's. The test
# build's stand-in ScriptHookRDR2.dll is never part of it. Needs MinGW-w64 and zip.
set -euo pipefail
cd "$(dirname "$0")/.."

command -v zip >/dev/null || { echo "package: zip is missing (apt-get install zip)" >&2; exit 1; }

build=build/package
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DDROVER_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target Drover
version=$(sed -n 's/^#define DROVER_VERSION "\(.*\)"$/\1/p' "$build/generated/drover_version.h")
[[ -n $version ]] || { echo "package: no version in $build/generated/drover_version.h" >&2; exit 1; }

stage=$build/stage
rm -rf "$stage" dist
mkdir -p "$stage" dist
cp "$build/bin/Drover.asi" "$stage/"
x86_64-w64-mingw32-strip --strip-unneeded "$stage/Drover.asi"
bash tools/check-asi-imports.sh x86_64-w64-mingw32-objdump "$stage/Drover.asi" >/dev/null

# Text files for Windows: CRLF line ends.
crlf() { sed -e 's/\r$//' -e 's/$/\r/'; }
crlf <package/Drover.ini >"$stage/Drover.ini"
# README.txt: the title, then the README's player part, from "## For players" to the next "## ".
{
  echo "Drover $version"
  echo
  awk '/^## / { inside = ($0 == "## For players") } inside' README.md
} | crlf >"$stage/README.txt"

zip_path=$PWD/dist/Drover-$version.zip
(cd "$stage" && zip -q -X "$zip_path" Drover.asi Drover.ini README.txt)
echo "dist/Drover-$version.zip"
