#!/bin/bash
# Ctrl+C in vorrel-cli as a terminal delivers it: SIGINT to the process from
# the Linux side, which Wine turns into the console's Ctrl+C event. (Under
# Wine, GenerateConsoleCtrlEvent cannot reach another process, so a Windows
# test program cannot do this.) The runner and the probe windows are real
# processes; the probe's record shows what each window received.
#
#   cli_interrupt_test.sh CASE BUILD_DIR [LOADER]
#
# CASE is one of OneInterruptEndsACountedRunAfterThePass,
# TwoInterruptsEndAtOnceAndReleaseHeldKeysAndButtons,
# TwentyInterruptedEndlessRunsEachEndCleanly. LOADER is the Wine command for
# the build's programs (default `wine`). Run inside tools/wine-session, which
# provides the prefix, the display and the locale. Exit 0 passed, 1 failed,
# 77 skipped.
set -u
CASE=${1:?case}
BIN=${2:?build dir}
WINE=${3:-wine}

# Outside the harness, `wine` would be the system's, with the user's own
# prefix and perhaps no display.
if [ -z "${WINEPREFIX:-}" ] || ! command -v "$WINE" >/dev/null 2>&1; then
  echo "skipped: not inside tools/wine-session (no WINEPREFIX, or \"$WINE\" is not on PATH)"
  exit 77
fi
for exe in vorrel-cli.exe probe.exe; do
  [ -f "$BIN/$exe" ] || { echo "FAIL: $BIN/$exe is missing"; exit 1; }
done

TMP=$(mktemp -d /tmp/vorrel-interrupt.XXXXXX)
FAILURES=0
PROBE_PID="" CLI_PID="" STAMP_PID="" WATCH_PID=""

stop() { [ -n "$1" ] && kill "$1" 2>/dev/null; }
cleanup() {
  stop "$WATCH_PID"
  [ -n "$CLI_PID" ] && kill -KILL "$CLI_PID" 2>/dev/null
  stop "$STAMP_PID"
  stop "$PROBE_PID"
  wait 2>/dev/null
  rm -rf "$TMP"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  FAILURES=$((FAILURES + 1))
}
# expect_eq WHAT EXPECTED ACTUAL
expect_eq() {
  if [ "$2" != "$3" ]; then
    fail "$1"
    printf '  expected: %s\n  actual:   %s\n' "$2" "$3"
  fi
}

# The Windows name of a file under /.
windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }

# Microseconds since the epoch, without starting a process.
now_us() {
  local t=$EPOCHREALTIME
  echo "${t//[!0-9]/}"
}

write_script() {  # FILE UTF8_TEXT: stored as script files are, code page 936
  printf '%s' "$2" | iconv -f UTF-8 -t CP936 > "$1"
}

# Starts the probe with N top-level windows titled TITLE and waits for it.
start_probe() {
  local title=$1 windows=$2
  PROBE_LOG="$TMP/probe.log"
  "$WINE" "$BIN/probe.exe" --title "$title" --log "$(windows_path "$PROBE_LOG")" --windows "$windows" \
    </dev/null >/dev/null 2>&1 &
  PROBE_PID=$!
  local i
  for i in $(seq 300); do
    [ "$(tail -n 1 "$PROBE_LOG" 2>/dev/null)" = ready ] && return 0
    sleep 0.1
  done
  echo "FAIL: the probe did not start"
  exit 1
}

# The handle of probe window NAME (top#1, ...).
handle() { awk -v name="$1" '$1 == "window" && $2 == name { print $3 }' "$PROBE_LOG"; }

# Posted records of the probe windows whose name ends in "#N", as
# "MSG WPARAM" (both hexadecimal, as the probe writes them), in arrival order.
posted() {
  awk -v n="#$1" '$1 == "msg" && $8 == "P" && substr($3, length($3) - length(n) + 1) == n { print $5, $6 }' \
    "$PROBE_LOG"
}

# Starts vorrel-cli with the given arguments. Each line of its standard
# output is stored as "MICROSECONDS<tab>LINE", stamped as it arrives.
start_cli() {
  OUT="$TMP/out.txt" ERR="$TMP/err.txt"
  rm -f "$TMP/out.fifo" "$OUT" "$ERR" "$TMP/timed-out"
  mkfifo "$TMP/out.fifo"
  # Bytes, not characters: in a UTF-8 locale `read` would take a code page
  # 936 lead byte and the line break after it for one character.
  (
    export LC_ALL=C
    while IFS= read -r line; do
      printf '%s\t%s\n' "$(now_us)" "${line%$'\r'}"
    done
  ) < "$TMP/out.fifo" > "$OUT" &
  STAMP_PID=$!
  "$WINE" "$BIN/vorrel-cli.exe" "$@" </dev/null >"$TMP/out.fifo" 2>"$ERR" &
  CLI_PID=$!
}

# Waits until the runner has printed at least N lines, at most 30 s.
wait_lines() {
  local i
  for i in $(seq 600); do
    [ "$(wc -l < "$OUT")" -ge "$1" ] && return 0
    kill -0 "$CLI_PID" 2>/dev/null || break
    sleep 0.05
  done
  fail "the runner printed $(wc -l < "$OUT") of $1 lines"
  utf8 "$ERR"
  return 1
}

# Waits up to SECONDS for the runner to end; sets EXIT_CODE and EXIT_US.
# False when it had to be killed.
wait_exit() {
  (sleep "$1" && touch "$TMP/timed-out" && kill -KILL "$CLI_PID") 2>/dev/null &
  WATCH_PID=$!
  wait "$CLI_PID"
  EXIT_CODE=$?
  EXIT_US=$(now_us)
  CLI_PID=""
  kill "$WATCH_PID" 2>/dev/null
  wait "$WATCH_PID" 2>/dev/null
  WATCH_PID=""
  # The stamper ends with the output; a Wine helper process that inherited
  # the pipe could keep it open, so it gets a moment, not more.
  local i
  for i in $(seq 40); do kill -0 "$STAMP_PID" 2>/dev/null || break; sleep 0.05; done
  stop "$STAMP_PID"
  wait "$STAMP_PID" 2>/dev/null
  STAMP_PID=""
  if [ -e "$TMP/timed-out" ]; then
    fail "the runner did not end within $1 s of the interrupt"
    return 1
  fi
}

# The runner writes redirected output in code page 936, as script files are.
utf8() { iconv -f CP936 -t UTF-8 "$1"; }
messages() { utf8 "$OUT" | cut -f3-; }  # the log lines' messages, in order
starts_of() { local h; for h in "$@"; do echo "窗口【$h】执行开始了"; done; }
ends_of() { local h; for h in "$@"; do echo "窗口【$h】执行完成了"; done; }
STOPPING="vorrel-cli: 各窗口做完这一遍后结束；再按一次 Ctrl+C 立即结束"

# One Ctrl+C in a counted run: each window finishes the pass it is in and
# logs its end; the exit code says the run was cut short.
one_interrupt() {
  start_probe "Cli once" 2
  local h1 h2
  h1=$(handle top#1) h2=$(handle top#2)
  write_script "$TMP/script.txt" $'鼠标指针移动,50,50\r\n鼠标中键上滚\r\n延时,300,毫秒\r\n鼠标中键下滚\r\n'
  start_cli run "$(windows_path "$TMP/script.txt")" --loops 1000 --hwnd "$h1" --hwnd "$h2"
  wait_lines 2 || return
  sleep 0.5
  kill -INT "$CLI_PID"
  wait_exit 20 || return
  expect_eq "exit code" 130 "$EXIT_CODE"
  expect_eq "standard error" "$STOPPING" "$(utf8 "$ERR")"
  expect_eq "the starts, in either order" "$(starts_of "$h1" "$h2" | sort)" "$(messages | head -n 2 | sort)"
  expect_eq "then one end per window" "$(ends_of "$h1" "$h2" | sort)" "$(messages | tail -n +3 | sort)"
  # Whole passes only: as many wheel-downs as wheel-ups in every window.
  local n msg wp up down
  for n in 1 2; do
    up=0 down=0
    while read -r msg wp; do
      [ "$msg" = 20A ] || continue
      if (((0x$wp >> 16 & 0xFFFF) < 0x8000)); then up=$((up + 1)); else down=$((down + 1)); fi
    done < <(posted "$n")
    [ "$up" -gt 0 ] || fail "window #$n got no wheel turn"
    expect_eq "window #$n: wheel-downs match wheel-ups" "$up" "$down"
  done
}

# Two Ctrl+Cs: the run ends at once, and nothing a script held down stays
# down in any window.
two_interrupts() {
  start_probe "Cli twice" 3
  local handles=() n
  for n in 1 2 3; do handles+=("$(handle "top#$n")"); done
  write_script "$TMP/script.txt" $'鼠标指针移动,50,50\r\n键盘按键按住,Shift键\r\n鼠标左键按住\r\n延时,1,小时\r\n'
  start_cli run "$(windows_path "$TMP/script.txt")" --endless \
    --hwnd "${handles[0]}" --hwnd "${handles[1]}" --hwnd "${handles[2]}"
  local i held=0
  for i in $(seq 600); do
    held=$(awk '$1 == "msg" && $5 == "201" && $8 == "P"' "$PROBE_LOG" | wc -l)
    [ "$held" -ge 3 ] && break
    sleep 0.05
  done
  [ "$held" -ge 3 ] || { fail "the left button went down in $held of 3 windows"; utf8 "$ERR"; return; }
  kill -INT "$CLI_PID"
  sleep 0.3
  kill -INT "$CLI_PID"
  wait_exit 10 || return
  expect_eq "exit code" 130 "$EXIT_CODE"
  expect_eq "standard error" "$STOPPING" "$(utf8 "$ERR")"
  expect_eq "only the starts are logged: the program ended during the pass" \
    "$(starts_of "${handles[@]}" | sort)" "$(messages | sort)"
  local want
  # Shift down and the left button down, then the ups in key-code order
  # (the left button's code comes first).
  want=$(printf '100 10\n201\n202\n101 10')
  for n in 1 2 3; do
    expect_eq "window #$n: keys and buttons" "$want" \
      "$(posted "$n" | awk '$1 == "100" || $1 == "101" { print } $1 == "201" || $1 == "202" { print $1 }')"
  done
}

# Twenty endless runs in a row, each interrupted once at a different point
# of a pass: every window logs its end, and the process is gone within a
# second of the last end line.
twenty_endless() {
  start_probe "Cli endless" 4
  local handles=() args=() n
  for n in 1 2 3 4; do
    handles+=("$(handle "top#$n")")
    args+=(--hwnd "$(handle "top#$n")")
  done
  write_script "$TMP/script.txt" $'鼠标中键上滚\r\n延时,100,毫秒\r\n'
  local round last_end gap worst=0
  for round in $(seq 20); do
    start_cli run "$(windows_path "$TMP/script.txt")" --endless "${args[@]}"
    wait_lines 4 || return
    sleep "0.$((100 + 37 * (round % 7)))"
    kill -INT "$CLI_PID"
    wait_exit 20 || { echo "  in round $round"; return; }
    expect_eq "round $round: exit code" 130 "$EXIT_CODE"
    expect_eq "round $round: standard error" "$STOPPING" "$(utf8 "$ERR")"
    expect_eq "round $round: the starts" "$(starts_of "${handles[@]}" | sort)" "$(messages | head -n 4 | sort)"
    expect_eq "round $round: then every end" "$(ends_of "${handles[@]}" | sort)" "$(messages | tail -n +5 | sort)"
    last_end=$(utf8 "$OUT" | grep '执行完成了$' | cut -f1 | sort -n | tail -n 1)
    [ -n "$last_end" ] || continue
    gap=$((EXIT_US - last_end))
    ((gap > worst)) && worst=$gap
    ((gap < 1000000)) || fail "round $round: the runner ended $gap µs after the last end line (at most 1 s)"
  done
  echo "slowest exit after the last end line: $worst µs"
}

case $CASE in
  OneInterruptEndsACountedRunAfterThePass) one_interrupt ;;
  TwoInterruptsEndAtOnceAndReleaseHeldKeysAndButtons) two_interrupts ;;
  TwentyInterruptedEndlessRunsEachEndCleanly) twenty_endless ;;
  *) echo "unknown case $CASE"; exit 2 ;;
esac
[ "$FAILURES" -eq 0 ] || exit 1
echo "passed"
