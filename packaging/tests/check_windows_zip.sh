#!/usr/bin/env bash
# The Windows zip: one top folder Corvatex-<version> holding the four programs
# byte for byte as built, the starter catalogue as catalogue\ (file for file),
# README.txt (the README's sections for Windows users) and LICENSE.txt, both with
# CR LF line ends, and nothing else.
# Usage: check_windows_zip.sh <zip> <windows bin dir> <starter catalogue> <version>
set -euo pipefail
zip=$1 bin=$2 catalogue=$3 version=$4
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "check_windows_zip: $*" >&2; exit 1; }

(cd "$out" && cmake -E tar xf "$zip")
top="Corvatex-$version"
[ "$(ls "$out")" = "$top" ] || fail "the zip's top level is \"$(ls "$out" | tr '\n' ' ')\", not $top"
expected="LICENSE.txt README.txt bankbuild.exe bankdump.exe catalogue corvatex-cli.exe corvatex.exe"
actual=$(cd "$out/$top" && ls | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')
[ "$actual" = "$expected" ] || fail "$top holds \"$actual\", not \"$expected\""
for exe in corvatex.exe corvatex-cli.exe bankbuild.exe bankdump.exe; do
  cmp -s "$out/$top/$exe" "$bin/$exe" || fail "$exe differs from the build"
done
diff -r "$catalogue" "$out/$top/catalogue" >/dev/null || fail "catalogue\\ differs from the starter catalogue"
for text in README.txt LICENSE.txt; do
  [ -s "$out/$top/$text" ] || fail "$text is empty"
  # Every line ends in CR LF: no LF without a CR before it.
  lf=$(tr -cd '\n' < "$out/$top/$text" | wc -c)
  crlf=$(grep -c $'\r$' "$out/$top/$text" || true)
  [ "$lf" -eq "$crlf" ] || fail "$text: $lf lines, $crlf of them end in CR LF"
done
readme="$out/$top/README.txt"
head -1 "$readme" | grep -q "^Corvatex $version for Windows" || fail "README.txt does not start with its heading"
for heading in "On Windows" "The skin editor" "The command-line skin tool" "Sound bank tools"; do
  grep -q "^$heading"$'\r$' "$readme" || fail "README.txt has no section \"$heading\""
done
for word in corvatex.exe corvatex-cli bankdump bankbuild sfx.INF; do
  grep -q "$word" "$readme" || fail "README.txt does not mention $word"
done
! grep -q '```' "$readme" || fail "README.txt keeps Markdown code fences"
! grep -q '^##' "$readme" || fail "README.txt keeps Markdown headings"
grep -q 'MIT License' "$out/$top/LICENSE.txt" || fail "LICENSE.txt is not the licence"
echo "check_windows_zip: $zip holds what it should"
