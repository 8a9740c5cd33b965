#!/usr/bin/env bash
# Builds drover-sim and the plug-in (the play preset: no test suites, so no test library is
# needed) and plays; every argument goes to drover-sim (try --help). Runs from any folder: the
# paths given (--ini good.ini, --replay mine.html) are taken from the folder it is run in.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

if ! log=$(cd "$root" && cmake --preset play 2>&1); then
  echo "$log" >&2
  exit 1
fi
echo "Building drover-sim and the plug-in (build/play)..." >&2
if ! log=$(cd "$root" && cmake --build --preset play -j2 --target Drover drover-sim 2>&1); then
  echo "$log" >&2
  exit 1
fi
exec "$root/build/play/bin/drover-sim" "$@"
