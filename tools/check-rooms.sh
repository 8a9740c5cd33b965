#!/usr/bin/env bash
# The plug-in's rooms call only downwards: a file of src/ includes its own room and rooms below it.
# Prints every include that runs the wrong way and fails if there is one.
set -euo pipefail
cd "$(dirname "$0")/../src"

# Each room and its height; a room may include any room lower than itself.
declare -A height=(
  [host]=0 [log]=1 [ui]=2 [state]=3 [story]=3 [settings]=4 [herd]=4 [cowboys]=5 [rustlers]=6 [book]=6 [ranch]=7 [entry]=8
)

bad=0
while IFS= read -r file; do
  room=${file%%/*}
  [[ -n ${height[$room]+x} ]] || { echo "check-rooms: $file is in no known room"; bad=1; continue; }
  while IFS= read -r inc; do
    to=${inc%%/*}
    [[ -n ${height[$to]+x} ]] || continue
    [[ $to == "$room" ]] && continue
    if (( height[$to] >= height[$room] )); then
      echo "check-rooms: $file includes $inc, a room not below $room"; bad=1
    fi
  done < <(sed -n 's/^#include "\([a-z_]*\/[a-z_]*\.h\)".*/\1/p' "$file")
done < <(find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort)

if ((bad)); then exit 1; fi
echo "check-rooms: every include runs downwards"
