#!/bin/sh
# tools/guide-terms passes two guides that name the same texts of the
# program, however their lines are broken, and names each text, example
# line, table word, picture or section that only one of them has; and
# tools/check-docs checks the links of both guides. Exits non-zero on a
# mismatch.
set -u
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() {
  echo "guide_terms_test: $*"
  failures=$((failures + 1))
}

# A small pair of guides: a quote broken over two lines in one and not in
# the other, a message with quotes inside it, a kind word and a command in
# backquotes, an example block, a table and a picture.
cat > "$dir/zh.md" <<'GUIDE'
# 使用说明

## 开始

按“开始”：日志写“窗口【65632】执行开始了”。检查时提示
“第2行：键名“Enter键”不在键表里，不会按任何键（是不是“回车键”？）”。
用 `键盘输入字符` 输入，`vorrel-cli run 脚本.txt --keyword 记事本` 在命令行里运行。

    鼠标左键单击,120,245
    vorrel-cli check 脚本.txt

| 动作名 | 做什么 |
| --- | --- |
| 延时 | 等待 |

![主窗口](screenshots/main-page.png)

### 快捷键

“Alt + S 已用于开始”
GUIDE
cat > "$dir/en.md" <<'GUIDE'
# User's guide

## Start

Press “开始”: the log says “窗口【65632】执行开始了”. The check says
“第2行：键名“Enter键”不在键表里，不会按任何键（是不是“回车键”？）”. Type
with `键盘输入字符`; `vorrel-cli run 脚本.txt --keyword 记事本` runs it from a console.

    鼠标左键单击,120,245
    vorrel-cli check 脚本.txt

| Kind word | Does |
| --- | --- |
| 延时 | waits |

![The main window](screenshots/main-page.png)

### Hotkeys

“Alt + S 已用于开始”
GUIDE

got=$("$ROOT/tools/guide-terms" "$dir/zh.md" "$dir/en.md") ||
  fail "guides that agree were refused: $got"
[ "$got" = "guides: terms agree" ] || fail "printed \"$got\" for guides that agree"

# Each case: a sed edit of the Chinese guide, then the fault it must name.
while IFS='@' read -r edit want; do
  [ -n "$edit" ] || continue
  want=$(echo "$want" | sed "s#DIR#$dir#g")
  sed "$edit" "$dir/zh.md" > "$dir/changed.md"
  if got=$("$ROOT/tools/guide-terms" "$dir/changed.md" "$dir/en.md"); then
    fail "no fault after $edit"
  elif ! echo "$got" | grep -qF -- "$want"; then
    fail "after $edit wanted a line with \"$want\", got: $got"
  fi
done <<'CASES'
s/按“开始”/按“开使”/@changed.md names “开使”, DIR/en.md does not
s/“回车键”/“确认键”/@DIR/en.md names “回车键”, DIR/changed.md does not
s/`键盘输入字符`/键盘输入字符/@DIR/en.md names `键盘输入字符`, DIR/changed.md does not
s/--keyword 记事本`/--keyword 笔记本`/@changed.md names `vorrel-cli run 脚本.txt --keyword 笔记本`
s/^    鼠标左键单击,120,245/    鼠标左键单击,120,246/@changed.md names the example line 鼠标左键单击,120,246
s/^    vorrel-cli check/    vorrel-cli diagnose/@changed.md names the example line vorrel-cli diagnose 脚本.txt
s/^| 延时 |/| 延时动作 |/@changed.md names the table word 延时动作
s/main-page.png/targets-page.png/@changed.md names the picture screenshots/targets-page.png
s/^### 快捷键/## 快捷键/@have different sections: 3 headings against 3, the first difference at heading 3: ## 快捷键 against ### Hotkeys
s/^“Alt + S 已用于开始”/“Alt + S 已用于开始/@changed.md: a quote is not closed: “Alt + S 已用于开始
CASES

# The links of the English guide are checked as those of the Chinese one:
# a copy of the repository whose English guide links a heading it lacks.
repo="$dir/repo"
mkdir -p "$repo/tools"
for entry in "$ROOT"/* "$ROOT"/tools/*; do
  case "$entry" in
    "$ROOT/docs" | "$ROOT/tools" | "$ROOT/build") ;;
    "$ROOT"/tools/*) cp "$entry" "$repo/tools/" ;;
    *) ln -s "$entry" "$repo/$(basename "$entry")" ;;
  esac
done
cp -R "$ROOT/docs" "$repo/docs"
if ! got=$("$repo/tools/check-docs"); then
  fail "check-docs refused the repository's own docs: $got"
fi
sed -i 's/](#troubleshooting)/](#trouble-shooting)/' "$repo/docs/guide.en.md"
if got=$("$repo/tools/check-docs"); then
  fail "check-docs passed an English guide with a broken link"
elif ! echo "$got" | grep -qF "docs/guide.en.md links #trouble-shooting, a heading docs/guide.en.md does not have"; then
  fail "check-docs named the wrong fault: $got"
fi

[ "$failures" -eq 0 ] || exit 1
echo "guide terms named: ok"
