#!/usr/bin/env bash
# Runs a Windows program headless under Wine, in a prefix of the build's own. Used as the
# cross build's test emulator: wine-run.sh PROGRAM.exe [ARGS...]
# The prefix is $WINEPREFIX when set, else wineprefix/ beside the program's bin/ folder; it is
# created on first use (about ten seconds), under a lock so parallel tests create it once.
#
# wine-run.sh --up BIN_DIR makes the prefix of BIN_DIR's programs and starts a Wine server that
# stays up between them until `wineserver -k`. Without it each program starts a server that ends
# with it, and a program started just as the server it found was ending loses its connection
# ("wine client error: recvmsg: Connection reset by peer"): a long run of short programs, as the
# tests are, meets that now and then.
set -euo pipefail

if [[ $1 == --up ]]; then
  up=1
  bin_dir=$(cd "$2" && pwd)
else
  up=0
  program=$1
  shift
  bin_dir=$(cd "$(dirname "$program")" && pwd)
fi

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

if ((up)); then
  wineserver -w  # one that a program left is ended first: a second server cannot start beside it
  # The prefix's services start with the first program and stay as long as the server, holding
  # whatever output that program had: both start here, on none, so that no test's output stays open.
  wineserver -p </dev/null >/dev/null 2>&1
  wine wineboot </dev/null >/dev/null 2>&1
  exit 0
fi
exec wine "$program" "$@"
