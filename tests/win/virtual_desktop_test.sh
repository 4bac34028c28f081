#!/bin/bash
# Runs Windows tests inside Wine's virtual desktop, the way a user gets
# title bars and a taskbar under Wine: a copy of the session's prefix whose
# registry puts every program on the desktop "Default". Some faults show
# only there (input passes through the desktop's own window first).
#
#   virtual_desktop_test.sh BUILD_DIR LOADER GTEST_FILTER
#
# LOADER is the Wine command for the build's programs (wine or wine32). Run
# inside tools/wine-session, which provides the prefix, the display and the
# locale. Exit 0 passed, 1 failed, 77 skipped.
set -u
BIN=${1:?build dir}
WINE=${2:?loader}
FILTER=${3:?gtest filter}

if [ -z "${WINEPREFIX:-}" ] || ! command -v "$WINE" >/dev/null 2>&1; then
  echo "skipped: not inside tools/wine-session (no WINEPREFIX, or \"$WINE\" is not on PATH)"
  exit 77
fi
[ -f "$BIN/vorrel_win_tests.exe" ] || { echo "FAIL: $BIN/vorrel_win_tests.exe is missing"; exit 1; }

# The copy shares the session prefix's files through hard links (nothing
# below writes into them in place); the registry, which the copy changes,
# is a file of its own.
DESKTOP_PREFIX="$WINEPREFIX-desktop"
if [ ! -f "$DESKTOP_PREFIX/desktop-set" ]; then
  rm -rf "$DESKTOP_PREFIX"
  cp -al "$WINEPREFIX" "$DESKTOP_PREFIX" || { echo "FAIL: cannot copy $WINEPREFIX"; exit 1; }
  for reg in "$DESKTOP_PREFIX"/*.reg; do cp --remove-destination "$WINEPREFIX/$(basename "$reg")" "$reg"; done
  (
    export WINEPREFIX="$DESKTOP_PREFIX"
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f &&
      wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x1024 /f &&
      { wineserver -k; wineserver -w; }
  ) >/dev/null 2>&1 || { echo "FAIL: cannot set the virtual desktop in $DESKTOP_PREFIX"; exit 1; }
  touch "$DESKTOP_PREFIX/desktop-set"
fi

stop_server() { WINEPREFIX="$DESKTOP_PREFIX" wineserver -k >/dev/null 2>&1 || true; }
trap stop_server EXIT
export WINEPREFIX="$DESKTOP_PREFIX"
wineserver -p >/dev/null 2>&1 || true
# The tests it runs are disabled in the suite itself.
"$WINE" "$BIN/vorrel_win_tests.exe" --gtest_filter="$FILTER" --gtest_also_run_disabled_tests
