#!/usr/bin/env bash
# Runs a Windows program headless under Wine, in a prefix of the build's own. Used as the
# cross build's test emulator: wine-run.sh PROGRAM.exe [ARGS...]
# The prefix is $WINEPREFIX when set, else wineprefix/ beside the program's bin/ folder; it is
# created on first use (about ten seconds), under a lock so parallel tests create it once.
set -euo pipefail

program=$1
shift
bin_dir=$(cd "$(dirname "$program")" && pwd)

export WINEPREFIX=${WINEPREFIX:-$(dirname "$bin_dir")/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installers, no desktop menu entries: nothing here needs them.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}
export WINEARCH=win64
unset DISPLAY WAYLAND_DISPLAY

# The marker is written only once wineboot has finished: Wine writes system.reg early.
ready=$WINEPREFIX/.prefix-ready
if [[ ! -f $ready ]]; then
  mkdir -p "$WINEPREFIX"
  (
    flock 9
    if [[ ! -f $ready ]]; then
      echo "wine-run: creating the Wine prefix $WINEPREFIX" >&2
      wineboot -i >/dev/null 2>&1
      wineserver -w
      touch "$ready"
    fi
  ) 9>"$WINEPREFIX.lock"
fi

exec wine "$program" "$@"
