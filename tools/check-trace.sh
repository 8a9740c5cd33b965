#!/usr/bin/env bash
# Plays the default drive with --trace and checks the file: one JSON object a line, one line per
# second of game time, each with the characters, blips, prompts, texts and money.
# Usage: check-trace.sh DROVER_SIM TRACE_FILE
set -euo pipefail

sim=$1 trace=$2
rm -f "$trace"
summary=$("$sim" --trace "$trace" | grep -E '^summary at ')
minutes=$(sed -E 's/^summary at ([0-9]+):([0-9]+)\..*/\1/' <<<"$summary")
seconds=$(sed -E 's/^summary at ([0-9]+):([0-9]+)\..*/\2/' <<<"$summary")
want=$((10#$minutes * 60 + 10#$seconds + 1))
lines=$(wc -l <"$trace")
fail() { echo "check-trace: $*" >&2; exit 1; }
[[ $lines -eq $want ]] || fail "$lines samples for ${minutes}:${seconds} of game time, expected $want"
bad=$(grep -cvE '^\{"frame":[0-9]+,"gameTimeMs":[0-9]+,"cash":-?[0-9]+,"characters":\[.*\],"blips":\[.*\],"prompts":\[.*\],"texts":\[.*\]\}$' "$trace" || true)
[[ $bad -eq 0 ]] || fail "$bad lines are not one sample object each"
grep -q '"role":"cow"' "$trace" || fail "no cow in any sample"
grep -q '"role":"cowboy"' "$trace" || fail "no cowboy in any sample"
grep -q '"prompts":\["Buy Cows"' "$trace" || fail "the buy camp's prompt is never in a sample"
grep -q '"text":"Herd size: 12"' "$trace" || fail "the overlay's herd size is never in a sample"
grep -q '"text":"Paid \$' "$trace" || fail "the status line is never in a sample"
echo "trace: $lines samples"
