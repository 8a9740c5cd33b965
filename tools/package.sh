#!/usr/bin/env bash
# Makes the release: dist/Drover-<version>.zip with Drover.asi, Drover.ini, README.txt,
# CHANGES.txt and LICENSE, the five files a player unpacks into the game folder. The version is the
# CMake project's. Drover.asi is built with MinGW-w64's win32 thread model (cmake/mingw-w64.cmake).
# The test build's stand-in ScriptHookRDR2.dll is never part of it. Needs MinGW-w64 and zip.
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

# Text files for Windows: CR LF line ends. README.txt names the version in its first line.
crlf() { sed -e 's/\r$//' -e 's/$/\r/'; }
crlf <package/Drover.ini >"$stage/Drover.ini"
sed "s/@VERSION@/$version/g" package/README.txt | crlf >"$stage/README.txt"
crlf <package/CHANGES.txt >"$stage/CHANGES.txt"
crlf <LICENSE >"$stage/LICENSE"
bash tools/check-player-text.sh --crlf "$stage/README.txt" "$stage/Drover.ini" "$stage/CHANGES.txt" "$stage/LICENSE"
grep -qx "VERSION $version" package/CHANGES.txt ||
  { echo "package: package/CHANGES.txt says nothing of version $version" >&2; exit 1; }

zip_path=$PWD/dist/Drover-$version.zip
(cd "$stage" && zip -q -X "$zip_path" Drover.asi Drover.ini README.txt CHANGES.txt LICENSE)
echo "dist/Drover-$version.zip"
