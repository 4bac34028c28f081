#!/bin/sh
# tools/format-check in a repository of its own: it names each changed line
# that is not as .clang-format writes it, with its file and line, counts the
# last commit's changes, the uncommitted ones and new files, leaves the
# lines nobody touched alone, and --fix mends only the changed lines.
set -u
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
command -v clang-format >/dev/null 2>&1 || { echo "clang-format is missing"; exit 77; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/tools"
cp "$ROOT/tools/format-check" "$dir/tools/"
cp "$ROOT/.clang-format" "$dir/"
cd "$dir" || exit 1
fails=0
fail() {
  echo "format-check: $*"
  fails=$((fails + 1))
}
commit() { git -c user.name=t -c user.email=t@t.invalid commit -qam "$1"; }
base=""  # FORMAT_BASE for the check, when set
# Runs the check; $1: the exit code wanted; then words the output must
# hold (+WORD) or must not hold (-WORD).
expect() {
  want=$1
  shift
  out=$(env ${base:+FORMAT_BASE=$base} tools/format-check 2>&1)
  got=$?
  [ "$got" -eq "$want" ] || fail "exit $got, wanted $want: $out"
  for w in "$@"; do
    case $w in
      +*) printf '%s' "$out" | grep -qF -- "${w#+}" || fail "no \"${w#+}\" in: $out" ;;
      -*) ! printf '%s' "$out" | grep -qF -- "${w#-}" || fail "\"${w#-}\" in: $out" ;;
    esac
  done
}

git init -q .
# Line 1 is not as the style writes it, and nobody changes it.
printf 'int  old(int a) { return a; }\nint kept() { return 1; }\n' > a.cpp
git add . && commit "base"
expect 0 "+format: no commit HEAD^ to compare with"

printf 'int added() { return 2; }\n' >> a.cpp
commit "a formatted line"
expect 0 "+format: the changed lines of 1 files follow .clang-format" "-a.cpp:1:"

printf 'int   bad()   {return 3;}\n' >> a.cpp  # line 4, not committed
expect 1 "+format: a.cpp:4:" "-a.cpp:1:" "-a.cpp:3:" "+format: 1 of 1 changed files need formatting"
commit "a badly formatted line"
expect 1 "+format: a.cpp:4:" "-a.cpp:1:"
printf 'int   fresh( ) ;\n' > b.h  # a new file, not yet added
expect 1 "+format: a.cpp:4:" "+format: b.h:1:" "+format: 2 of 2 changed files need formatting"
base=HEAD
expect 1 "-a.cpp:4:" "+format: b.h:1:"
base=""

tools/format-check --fix >/dev/null
expect 0 "+format: the changed lines of 2 files follow .clang-format"
[ "$(sed -n 1p a.cpp)" = "int  old(int a) { return a; }" ] || fail "--fix changed a line nobody touched: $(sed -n 1p a.cpp)"
[ "$(sed -n 4p a.cpp)" = "int bad() { return 3; }" ] || fail "--fix left line 4 as: $(sed -n 4p a.cpp)"

[ "$fails" -eq 0 ] || exit 1
echo "format check: ok"
