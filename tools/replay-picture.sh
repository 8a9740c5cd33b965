#!/usr/bin/env bash
# Makes the README's picture of a replay: builds drover-sim, writes the replay of the default
# cattle drive and photographs it in headless Chromium at one moment of the drive.
# Usage: replay-picture.sh [OUT.png [MM:SS]]   (default: docs/replay.png at 11:50)
# Needs Chromium (apt-get install chromium) and node; fetches playwright-core with npm when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/replay.png}
at=${2:-11:50}

cmake --preset host >/dev/null
cmake --build --preset host -j2 --target Drover drover-sim >/dev/null
[[ -d node_modules/playwright-core ]] || npm ci --no-audit --no-fund >/dev/null
mkdir -p build/replay "$(dirname "$out")"
build/host/bin/drover-sim --replay build/replay/cattle-drive.html >/dev/null
node tools/replay/picture.mjs build/replay/cattle-drive.html "$out" "$at"
echo "replay-picture: $out shows build/replay/cattle-drive.html#t=$at"
