#!/bin/sh
# Runs a Windows program under Wine; CMake's emulator for the cross build's tests.
#
#   wine-run.sh PREFIX PROGRAM [ARGUMENT...]
#
# PREFIX is Wine's private directory for the build, made on first use. No display is needed.
# The Wine server and Wine's own background processes are started here, detached from the
# program's output, and kept for a while after the last program ends: when a test starts
# them they hold its output open after the program has ended, and CTest waits for them,
# seconds per test.
set -eu
export WINEPREFIX="$1"
shift
export WINEDEBUG=-all
# No offer to install Mono or Gecko: without a display it would wait for an answer.
export WINEDLLOVERRIDES="mscoree,mshtml="

mkdir -p "$WINEPREFIX"
# Succeeds only when no server was running for the prefix; the first program run in a new
# prefix (wineboot here) fills it.
if wineserver -p30 </dev/null >/dev/null 2>&1; then
  wine wineboot </dev/null >/dev/null 2>&1 || true
fi
exec wine "$@"
