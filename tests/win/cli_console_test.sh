#!/bin/bash
# What vorrel-cli writes, as a user sees it: in a console window (here a
# terminal, which Wine makes the program's console) every character shows,
# whatever the console's code page, characters code page 936 lacks
# included; redirected to a file, the same text is code page 936 bytes, as
# cmd.exe writes on a Chinese Windows and as Notepad opens it there.
#
#   cli_console_test.sh BUILD_DIR [LOADER]
#
# LOADER is the Wine command for the build's programs (default `wine`). Run
# inside tools/wine-session. Exit 0 passed, 1 failed, 77 skipped.
set -u
BIN=${1:?build dir}
WINE=${2:-wine}
if [ -z "${WINEPREFIX:-}" ] || ! command -v "$WINE" >/dev/null 2>&1; then
  echo "skipped: not inside tools/wine-session (no WINEPREFIX, or \"$WINE\" is not on PATH)"
  exit 77
fi
if ! command -v script >/dev/null 2>&1; then
  echo "skipped: no \`script\` (util-linux) to give the runner a terminal"
  exit 77
fi
[ -f "$BIN/vorrel-cli.exe" ] || { echo "FAIL: $BIN/vorrel-cli.exe is missing"; exit 1; }

TMP=$(mktemp -d /tmp/vorrel-console.XXXXXX)
trap 'rm -rf "$TMP"' EXIT
FAILURES=0
fail() {
  echo "FAIL: $*"
  FAILURES=$((FAILURES + 1))
}
windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }

# A script saved as UTF-8 (with its byte-order mark): Ä has no code page
# 936 form. (Not 😀: Wine's console turns each half of a UTF-16 pair into a
# character of its own when it writes to the terminal.)
printf '\xEF\xBB\xBF%s\r\n' '键盘输入文本,笑Ä' > "$TMP/script.txt"
SCRIPT=$(windows_path "$TMP/script.txt")

# In a terminal: what reaches it, without the console's cursor and erase
# sequences (Wine may draw a blank as a cursor move, so blanks are not
# compared).
"$WINE" "$BIN/vorrel-cli.exe" help </dev/null >/dev/null 2>&1  # the prefix's first start, outside the terminal
on_console() {
  script -qec "\"$WINE\" \"$BIN/vorrel-cli.exe\" $*" /dev/null </dev/null |
    sed 's/\x1b\[[0-9;?]*[A-Za-z]//g; s/\r//g; s/ //g'
}
console=$(on_console check "'$SCRIPT'")
for want in '1键盘输入文本文字=笑Ä' '共1个动作，0行不会执行，0个警告'; do
  case "$console" in
    *"$want"*) ;;
    *) fail "the console does not show \"$want\""; printf '  it shows:\n%s\n' "$console" ;;
  esac
done
help=$(on_console help)
case "$help" in
  *用法：*给脚本读取的输出*) ;;
  *) fail "the help does not show in Chinese on the console"; printf '  it shows:\n%s\n' "$help" ;;
esac

# Redirected to a file: code page 936 bytes, with "?" for Ä.
"$WINE" "$BIN/vorrel-cli.exe" check "$SCRIPT" </dev/null >"$TMP/check.log" 2>"$TMP/err.log"
if LC_ALL=C grep -qF '键盘' "$TMP/check.log"; then
  fail "the redirected output holds UTF-8 bytes"
elif ! decoded=$(iconv -f CP936 -t UTF-8 < "$TMP/check.log"); then
  fail "the redirected output is not code page 936"
else
  expected=$'1\t键盘输入文本\t文字=笑?\n按UTF-8编码（带BOM）读取\n共 1 个动作，0 行不会执行，0 个警告'
  [ "$decoded" = "$expected" ] || { fail "the redirected output reads"; printf '%s\n' "$decoded"; }
fi
[ -s "$TMP/err.log" ] && { fail "standard error is not empty"; cat "$TMP/err.log"; }

[ "$FAILURES" -eq 0 ] || exit 1
echo "passed"
