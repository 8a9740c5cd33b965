#!/usr/bin/env bash
# Writes the default drive's replay with the host build's drover-sim and with drover-sim.exe
# against Drover.asi under Wine: the two pages must be the same, byte for byte.
# Usage: compare-targets.sh HOST_DROVER_SIM WINDOWS_DROVER_SIM_EXE WORK_DIR
set -euo pipefail

host_sim=$1 windows_sim=$2 work=$3
here=$(dirname "$0")
mkdir -p "$work"
"$host_sim" --replay "$work/host.html" >/dev/null
bash "$here/../wine-run.sh" "$windows_sim" --replay "$work/windows.html" >/dev/null
if ! cmp -s "$work/host.html" "$work/windows.html"; then
  echo "FAIL: the default drive's replay differs between the host build and Drover.asi under Wine:" >&2
  cmp "$work/host.html" "$work/windows.html" >&2 || true
  exit 1
fi
echo "same replay page on both targets ($(wc -c <"$work/host.html") bytes)"
