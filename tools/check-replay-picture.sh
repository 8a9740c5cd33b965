#!/usr/bin/env bash
# Checks that the README's picture of a replay (docs/replay.png) shows the overlay as the default
# drive draws it now: every overlay line the picture recorded when tools/replay-picture.sh made it
# must be among the lines the drive's replay shows. A key, a pad combination or a word of the
# overlay changed since the picture was taken fails here, naming the line.
# Usage: check-replay-picture.sh DROVER_SIM PICTURE.png
set -euo pipefail
sim=$1
picture=$2

fail() {
  echo "FAIL: $picture: $*; make it again with: bash tools/replay-picture.sh" >&2
  exit 1
}
[[ -s $picture ]] || fail "missing"
mapfile -t shown < <(LC_ALL=C grep -a '^overlay: ' "$picture" | sed 's/^overlay: //')
((${#shown[@]})) || fail "it records no overlay lines"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$sim" --replay "$work/drive.html" >/dev/null
for line in "${shown[@]}"; do
  LC_ALL=C grep -qF "\"$line\"" "$work/drive.html" || fail "it shows the overlay line '$line', which the default drive no longer draws"
done
