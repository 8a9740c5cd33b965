#!/usr/bin/env bash
# drover-sim's one rule for exit codes, case by case: 0 every expectation met; 1 the run failed an
# expectation, or could not load the plug-in, or could not write; 2 the command line was refused.
# Every failure says why on standard error. Then: a run that fails leaves an earlier replay file as
# it was, and one that passes replaces it, with nothing of its own left beside it.
# Prints each case that breaks the rule and exits 1; prints nothing and exits 0 when all hold.
# Usage: check-sim-exit-codes.sh DROVER_SIM
set -uo pipefail
sim=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '[Keys]\nToggleRaids = End\n' >"$work/good.ini"
idle="--idle --minutes 0.05"

# status | standard error matches (extended regular expression; empty: anything) | arguments
cases=(
  "0||$idle"
  "0||--help"
  "2|unknown option '--fast'|--fast"
  "2|--seed needs a whole number.*'12x'|--seed 12x"
  "2|cannot read the settings file '$work/none.ini': No such file or directory|--ini $work/none.ini"
  "2|cannot read the settings file '$work': it is a folder|--ini $work"
  "2|--save-at 02:00 comes after the run ends, at 01:00 of game time at the latest|--idle --minutes 1 --save-at 02:00"
  "2|--load-save-at 01:00 comes after the run ends, at 01:00 of game time at the latest|--idle --minutes 1 --load-save-at 01:00"
  "2|--restart-game-at 30:00 comes after the run ends, at 20:00 of game time at the latest|--restart-game-at 30:00"
  "2|--ini: the scenario ranch-book plays with a Drover.ini of its own|ranch-book --ini $work/good.ini"
  "1|cannot write the replay to $work/no-folder/r.html: No such file|$idle --replay $work/no-folder/r.html"
  "1|cannot write the trace to $work/no-folder/t.json: No such file|$idle --trace $work/no-folder/t.json"
  "1|cannot finish the replay /dev/full: |$idle --replay /dev/full"
  "1|cannot write the trace to /dev/full: |$idle --trace /dev/full"
  "1|cannot load the plug-in $work/none/Drover.so: no such file|--plugin $work/none/Drover.so --ini $work/good.ini"
  "1|cannot play in the folder $work/good.ini/game|$idle --keep-folder $work/good.ini/game"
  "1||--load-save-at 04:00"
)

status=0
for c in "${cases[@]}"; do
  IFS='|' read -r want pattern args <<<"$c"
  # shellcheck disable=SC2086  # the arguments are split as written
  "$sim" $args >/dev/null 2>"$work/err"
  got=$?
  if [[ $got -ne $want ]]; then
    echo "FAIL: drover-sim $args: exit status $got, not $want: $(head -c 300 "$work/err")" >&2
    status=1
  elif [[ -n $pattern ]] && ! grep -qE -- "$pattern" "$work/err"; then
    echo "FAIL: drover-sim $args: standard error does not say: $pattern; it says: $(head -c 300 "$work/err")" >&2
    status=1
  fi
done

"$sim" $idle >/dev/full 2>"$work/err"
got=$?
if [[ $got -ne 1 ]] || ! grep -q "cannot write to standard output" "$work/err"; then
  echo "FAIL: drover-sim with standard output on /dev/full: exit status $got: $(cat "$work/err")" >&2
  status=1
fi

# An earlier replay outlives a run that fails, here over its trace, and gives way to one that passes.
printf 'an earlier replay\n' >"$work/replay.html"
"$sim" $idle --trace /dev/full --replay "$work/replay.html" >/dev/null 2>&1
if [[ $(cat "$work/replay.html") != "an earlier replay" ]]; then
  echo "FAIL: a run that failed over its trace changed the earlier replay" >&2
  status=1
fi
"$sim" --plugin "$work/none/Drover.so" --replay "$work/replay.html" >/dev/null 2>&1
if [[ $(cat "$work/replay.html") != "an earlier replay" ]]; then
  echo "FAIL: a run that could not load the plug-in changed the earlier replay" >&2
  status=1
fi
if ! "$sim" $idle --replay "$work/replay.html" >/dev/null 2>&1 || ! grep -q "Drover replay: idle" "$work/replay.html"; then
  echo "FAIL: a run that passed did not replace the earlier replay" >&2
  status=1
fi
leftover=$(find "$work" -name '*.part')
if [[ -n $leftover ]]; then
  echo "FAIL: files left beside the replay: $leftover" >&2
  status=1
fi
exit $status
