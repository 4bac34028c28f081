#!/bin/bash
# `./x demo` as a newcomer runs it: every window ends with what every line
# of the demo script did (tools/demo-session), typed and sent text and the
# keys in the text box, nothing anywhere else.
#
#   demo_test.sh BUILD_DIR
#
# Run inside tools/wine-session. Exit 0 passed, 1 failed, 77 skipped.
set -u
BIN=${1:?build dir}
if [ -z "${WINEPREFIX:-}" ] || ! command -v wine >/dev/null 2>&1; then
  echo "skipped: not inside tools/wine-session"
  exit 77
fi
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
OUT="$BIN/demo-test"
rm -rf "$OUT"
sh "$ROOT/tools/demo-session" "$OUT" "$BIN" || { echo "FAIL: the demo session failed"; exit 1; }

status=0
for i in 1 2 3; do
  report="$OUT/window$i.txt"
  expected="窗口 Vorrel 演示 $i
  文本框: hello 你好 Vorrel,再见
  文本框收到的按键: Ctrl+S、F5
  按钮A: 单击 1，双击 0，右键 0
  按钮B: 单击 1，双击 1，右键 0
  按钮C: 单击 0，双击 0，右键 1
  图片: 单击 2
  滚轮: -3
  别处收到的按键和字符: （无）"
  # The pause the delay line made varies with the machine: checked apart.
  actual=$(grep -v '^  最长停顿: ' "$report")
  if [ "$actual" != "$expected" ]; then
    echo "FAIL: window $i ended with"
    cat "$report"
    status=1
  fi
  pause=$(sed -n 's/^  最长停顿: \([0-9.]*\) 秒$/\1/p' "$report")
  if [ -z "$pause" ] || ! awk -v p="$pause" 'BEGIN { exit !(p >= 1.0) }'; then
    echo "FAIL: window $i: the longest pause is \"$pause\" s, the script waits 1 s"
    status=1
  fi
done
[ $status = 0 ] && echo "passed: every window shows every line's effect"
exit $status
