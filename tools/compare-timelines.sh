#!/usr/bin/env bash
# Plays every scenario with the host build's drover-sim and with drover-sim.exe against
# Drover.asi under Wine, and fails when the two tell a different story. Lines that report wall
# time (speed figures) are left out of the comparison.
# Any further arguments go to every run on both targets (--readings mild: the game's milder
# answers).
# Usage: compare-timelines.sh HOST_DROVER_SIM WINDOWS_DROVER_SIM_EXE [DROVER_SIM_ARGUMENT...]
set -euo pipefail

host_sim=$1
windows_sim=$2
shift 2
here=$(dirname "$0")

comparable() { tr -d '\r' | grep -viE 'wall|real time' || true; }

status=0
while read -r name _; do
  [[ -n $name ]] || continue
  host_out=$("$host_sim" "$@" "$name" 2>&1 | comparable || true)
  windows_out=$(bash "$here/wine-run.sh" "$windows_sim" "$@" "$name" 2>&1 | comparable || true)
  if [[ $host_out == "$windows_out" ]]; then
    echo "same on both targets: $name${*:+ $*} ($(wc -l <<<"$host_out") lines)"
  else
    echo "FAIL: $name${*:+ $*} plays differently on Drover.asi under Wine than on the host build:" >&2
    diff <(echo "$host_out") <(echo "$windows_out") | head -40 >&2 || true
    status=1
  fi
done < <("$host_sim" --list)
exit $status
