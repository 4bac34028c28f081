#!/bin/sh
# tools/retried-tests names the tests of a ctest log that passed only on a
# second try, and no other: not a test that passed at once, failed every
# try, timed out every try, or was skipped. Exits non-zero on a mismatch.
set -u
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# What `ctest --output-on-failure --repeat until-pass:2` printed for such a
# suite, a failed test's own output included.
cat > "$log" <<'LOG'
Test project /work/build/win64
    Start  1: Probe.Flaky
 1/6 Test  #1: Probe.Flaky ......................***Failed    2.10 sec
[ RUN      ] Probe.Flaky
tests/win/probe_test.cpp:12: Failure
[  FAILED  ] Probe.Flaky (2100 ms)

    Start  1: Probe.Flaky
     Test  #1: Probe.Flaky ......................   Passed    1.90 sec
    Start  2: Probe.Good
 2/6 Test  #2: Probe.Good .......................   Passed    0.30 sec
    Start  3: Probe.Broken
 3/6 Test  #3: Probe.Broken .....................***Failed    0.20 sec

    Start  3: Probe.Broken
     Test  #3: Probe.Broken .....................***Failed    0.20 sec
    Start  4: Probe.Hangs
 4/6 Test  #4: Probe.Hangs ......................***Timeout 300.00 sec

    Start  4: Probe.Hangs
     Test  #4: Probe.Hangs ......................***Timeout 300.00 sec
    Start  5: Probe.Skipped
 5/6 Test  #5: Probe.Skipped ....................***Skipped   0.00 sec
    Start  6: AVeryLongSuiteNameThatFillsTheColumnOfNamesEntirely.AndMore
 6/6 Test  #6: AVeryLongSuiteNameThatFillsTheColumnOfNamesEntirely.AndMore ...***Exception: SegFault  0.05 sec

    Start  6: AVeryLongSuiteNameThatFillsTheColumnOfNamesEntirely.AndMore
     Test  #6: AVeryLongSuiteNameThatFillsTheColumnOfNamesEntirely.AndMore ...   Passed    0.04 sec

67% tests passed, 2 tests failed out of 6
LOG
got=$("$ROOT/tools/retried-tests" "$log")
want="Probe.Flaky
AVeryLongSuiteNameThatFillsTheColumnOfNamesEntirely.AndMore"
if [ "$got" != "$want" ]; then
  printf 'retried-tests printed:\n%s\nwanted:\n%s\n' "$got" "$want"
  exit 1
fi
# Standard input works as a file does; a log without retries prints nothing.
[ "$(grep -v Flaky "$log" | "$ROOT/tools/retried-tests")" = "AVeryLongSuiteNameThatFillsTheColumnOfNamesEntirely.AndMore" ] ||
  { echo "retried-tests read standard input wrong"; exit 1; }
[ -z "$(grep -v -e Flaky -e AVery "$log" | "$ROOT/tools/retried-tests")" ] ||
  { echo "retried-tests named a test that was not retried"; exit 1; }
echo "retried tests named: ok"
