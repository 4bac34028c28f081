#!/bin/bash
# Runs Windows tests that start programs Wine ships (Notepad), with the test
# binary's output in a file of its own: a Wine process that such a program
# starts (the desktop process) inherits the output it is given and can hold
# it open until the session ends, and ctest would wait for that.
#
#   detached_output_test.sh BUILD_DIR LOADER GTEST_FILTER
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
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# The tests it runs are disabled in the suite itself.
"$WINE" "$BIN/vorrel_win_tests.exe" --gtest_filter="$FILTER" --gtest_also_run_disabled_tests \
  </dev/null >"$log" 2>&1
code=$?
cat "$log"
exit $code
