#!/usr/bin/env bash
# Builds every target and runs every test: the host suite, the same suite under AddressSanitizer
# and UndefinedBehaviorSanitizer (a game day of drover-soak among them), two minutes of the fuzz
# target, Drover.asi cross-built with MinGW-w64 and tested under Wine (a game hour of drover-soak
# among them), the release zip started cold in a fresh Wine prefix, and play.sh's build without
# test libraries. Installs what it needs with apt-get first when it is missing (needs root):
# MinGW-w64, Wine, GoogleTest, Google Benchmark, valgrind, Chromium, npm, zip and unzip. The replay
# page is tested in headless Chromium (Debian's chromium, driven by playwright-core from npm,
# fetched with npm ci).
set -Eeuo pipefail
cd "$(dirname "$0")/.."

current="setup"
trap 'echo; echo "test-all: FAILED during: $current" >&2' ERR

missing=()
# Drover.asi is built with the win32 thread model, the Windows test tools with the posix one.
command -v x86_64-w64-mingw32-g++-win32 >/dev/null || missing+=(g++-mingw-w64-x86-64-win32)
command -v x86_64-w64-mingw32-g++-posix >/dev/null || missing+=(g++-mingw-w64-x86-64-posix)
command -v wine >/dev/null || missing+=(wine wine64)
[[ -f /usr/src/googletest/CMakeLists.txt ]] || missing+=(googletest)
[[ -f /usr/include/gtest/gtest.h ]] || missing+=(libgtest-dev)
command -v chromium >/dev/null || missing+=(chromium)
command -v npm >/dev/null || missing+=(npm)
[[ -f /usr/include/benchmark/benchmark.h ]] || missing+=(libbenchmark-dev)
[[ -f /usr/include/valgrind/callgrind.h ]] || missing+=(valgrind)
command -v zip >/dev/null || missing+=(zip)
command -v unzip >/dev/null || missing+=(unzip)
if ((${#missing[@]})); then
  as_root=()
  if [[ $(id -u) -ne 0 ]]; then
    if ! sudo -n true 2>/dev/null; then
      echo "test-all: missing ${missing[*]}; install them, or run this as root to have them installed" >&2
      exit 1
    fi
    as_root=(sudo -n)
  fi
  current="installing ${missing[*]}"
  echo "== installing ${missing[*]}"
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
fi

started=$SECONDS
step() {
  current=$1
  shift
  local t=$SECONDS
  echo "== $current"
  "$@"
  echo "== $current: done in $((SECONDS - t)) s"
}

for preset in host asan; do
  step "$preset: configure" cmake --preset "$preset"
  step "$preset: build" cmake --build --preset "$preset" -j2
  step "$preset: tests" ctest --preset "$preset"
done

step "host: browser test tools (npm ci)" npm ci --no-audit --no-fund
step "host: replay pages in headless Chromium" \
  node tests/replay/browser_test.mjs build/host/bin/drover-sim build/host/replay-test

step "fuzz: two minutes of the fuzz target from its seed corpus" bash tools/fuzz.sh 120

step "windows: configure" cmake --preset windows
step "windows: build" cmake --build --preset windows -j2
# One Wine server for every Windows step below (see wine-run.sh), ended when they are done or the
# run stops.
step "windows: a Wine prefix and a server kept up between programs" bash tools/wine-run.sh --up build/windows/bin
end_wine_server() { WINEPREFIX=$PWD/build/windows/wineprefix wineserver -k 2>/dev/null || true; }
trap end_wine_server EXIT
step "windows: tests under Wine" ctest --test-dir build/windows --output-on-failure -j2
step "windows: scenarios play the same as on the host" \
  bash tools/compare-timelines.sh build/host/bin/drover-sim build/windows/bin/drover-sim.exe
step "windows: scenarios under the game's milder readings play the same as on the host" \
  bash tools/compare-timelines.sh build/host/bin/drover-sim build/windows/bin/drover-sim.exe --readings mild
# A save load four minutes in starts the script again: the scenarios then miss their herds, but
# the two targets must tell the same story of it.
step "windows: scenarios with a save load play the same as on the host" \
  bash tools/compare-timelines.sh build/host/bin/drover-sim build/windows/bin/drover-sim.exe --load-save-at 04:00
step "windows: the replay page is the same as on the host" \
  bash tools/replay/compare-targets.sh build/host/bin/drover-sim build/windows/bin/drover-sim.exe build/windows/replay
step "windows: the Wine server ended" end_wine_server

step "package: the release zip" bash tools/package.sh
version=$(sed -n 's/^#define DROVER_VERSION "\(.*\)"$/\1/p' build/package/generated/drover_version.h)
step "package: a cold start of the zip in a fresh Wine prefix" \
  bash tools/cold-start.sh "dist/Drover-$version.zip" build/windows/bin "$version"
step "play: tools/play.sh builds and plays the default drive without the test libraries" \
  bash -c 'bash tools/play.sh >/dev/null'
step "play: tools/play.sh run from another folder takes its paths from there" \
  bash -c 'root=$PWD; dir=$(mktemp -d); trap "rm -rf \"$dir\"" EXIT; cp package/Drover.ini "$dir/good.ini";
           cd "$dir" && bash "$root/tools/play.sh" --ini good.ini --replay mine.html --idle --minutes 0.1 >/dev/null &&
           test -s mine.html && test ! -e "$root/mine.html"'

trap - ERR
echo "test-all: every test passed in $((SECONDS - started)) s"
