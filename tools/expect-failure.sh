#!/usr/bin/env bash
# Runs a command that must fail: it must exit with STATUS and say something matching PATTERN
# (an extended regular expression) on its standard error, and print nothing on standard output
# (with --after-output: a run that fails once played may have printed its timeline).
# Usage: expect-failure.sh [--after-output] STATUS PATTERN COMMAND [ARGS...]
set -uo pipefail

output_allowed=no
if [[ $1 == --after-output ]]; then
  output_allowed=yes
  shift
fi
want=$1 pattern=$2
shift 2
err=$(mktemp)
trap 'rm -f "$err"' EXIT

out=$("$@" 2>"$err")
got=$?
status=0
if [[ $got -ne $want ]]; then
  echo "exit status $got, expected $want" >&2
  status=1
fi
if ! grep -qE -- "$pattern" "$err"; then
  echo "standard error does not match: $pattern" >&2
  status=1
fi
if [[ -n $out && $output_allowed == no ]]; then
  echo "unexpected output on standard output" >&2
  status=1
fi
if [[ $status -ne 0 ]]; then
  echo "--- standard error of: $*" >&2
  cat "$err" >&2
fi
exit $status
