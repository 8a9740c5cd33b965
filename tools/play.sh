#!/usr/bin/env bash
# Builds the host preset and plays drover-sim; every argument goes to drover-sim (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."

if ! log=$(cmake --preset host 2>&1); then
  echo "$log" >&2
  exit 1
fi
echo "Building drover-sim and the plug-in (build/host)..." >&2
if ! log=$(cmake --build --preset host -j2 --target Drover drover-sim 2>&1); then
  echo "$log" >&2
  exit 1
fi
exec build/host/bin/drover-sim "$@"
