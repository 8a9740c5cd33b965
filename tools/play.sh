#!/usr/bin/env bash
# Builds the host preset and plays drover-sim; every argument goes to drover-sim (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset host >/dev/null
cmake --build --preset host -j2 --target Drover drover-sim >/dev/null
exec build/host/bin/drover-sim "$@"
