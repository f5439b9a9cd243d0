#!/usr/bin/env bash
# The Windows zip: one top folder Corvatex-<version> holding the four programs
# byte for byte as built, the starter catalogue as catalogue\ (file for file),
# README.txt (the Windows quick start, for Notepad: UTF-8 with a byte-order mark,
# CR LF line ends, no Markdown or Linux commands), README.html (the whole README as
# one page), LICENSE.txt, the marker portable.txt, and nothing else.
# Usage: check_windows_zip.sh <zip> <windows bin dir> <starter catalogue> <version> <quick start>
set -euo pipefail
zip=$1 bin=$2 catalogue=$3 version=$4 quick_start=$5
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "check_windows_zip: $*" >&2; exit 1; }

(cd "$out" && cmake -E tar xf "$zip")
top="Corvatex-$version"
[ "$(ls "$out")" = "$top" ] || fail "the zip's top level is \"$(ls "$out" | tr '\n' ' ')\", not $top"
expected="LICENSE.txt README.html README.txt bankbuild.exe bankdump.exe catalogue corvatex-cli.exe corvatex.exe portable.txt"
actual=$(cd "$out/$top" && ls | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')
[ "$actual" = "$expected" ] || fail "$top holds \"$actual\", not \"$expected\""
for exe in corvatex.exe corvatex-cli.exe bankbuild.exe bankdump.exe; do
  cmp -s "$out/$top/$exe" "$bin/$exe" || fail "$exe differs from the build"
done
diff -r "$catalogue" "$out/$top/catalogue" >/dev/null || fail "catalogue\\ differs from the starter catalogue"
for text in README.txt LICENSE.txt portable.txt; do
  [ -s "$out/$top/$text" ] || fail "$text is empty"
  # Every line ends in CR LF: no LF without a CR before it.
  lf=$(tr -cd '\n' < "$out/$top/$text" | wc -c)
  crlf=$(grep -c $'\r$' "$out/$top/$text" || true)
  [ "$lf" -eq "$crlf" ] || fail "$text: $lf lines, $crlf of them end in CR LF"
done

# README.txt: the quick start with its version, after a UTF-8 byte-order mark.
readme="$out/$top/README.txt"
[ "$(head -c 3 "$readme" | od -An -tx1 | tr -d ' ')" = efbbbf ] ||
  fail "README.txt does not start with a UTF-8 byte-order mark (Notepad would take it for ANSI)"
iconv -f UTF-8 -t UTF-8 "$readme" >/dev/null 2>&1 || fail "README.txt is not UTF-8"
cmp -s <(tail -c +4 "$readme" | tr -d '\r') <(sed "s/@VERSION@/$version/g" "$quick_start") ||
  fail "README.txt is not $quick_start with the version filled in"
# What a Windows user could not use: Markdown, Linux commands, sections and
# pictures that are not there.
while IFS=$'\t' read -r pattern what; do
  ! grep -qE -- "$pattern" "$readme" || fail "README.txt holds $what: $(grep -m1 -E -- "$pattern" "$readme")"
done <<'CASES'
^[[:space:]]*\|	a Markdown table
```	a Markdown code fence
^#	a Markdown heading
`	Markdown code quotes
!?\[[^]]*\]\(	a Markdown link or picture
bash scripts/	a Linux script command
(^|[^[:alnum:]])man 	a manual page command
below	a section "below"
CASES
for fact in "Corvatex $version for Windows" corvatex.exe corvatex-cli.exe bankdump.exe bankbuild.exe \
    sfx.INF 'HKEY_CURRENT_USER\Software\corvatex' '%LOCALAPPDATA%\Corvatex\catalogue' corvatex.ini \
    portable.txt README.html 'Settings > Apps' uninstall.exe; do
  grep -qF -- "$fact" "$readme" || fail "README.txt does not mention $fact"
done
head -1 "$readme" | grep -q "Corvatex $version for Windows"$'\r$' || fail "README.txt does not start with its heading"

# README.html: the README as one page that names its character set and links no
# picture that is not shipped.
html="$out/$top/README.html"
iconv -f UTF-8 -t UTF-8 "$html" >/dev/null 2>&1 || fail "README.html is not UTF-8"
grep -qi '<meta charset="utf-8">' "$html" || fail "README.html names no UTF-8 character set"
grep -q '^<!DOCTYPE html>' "$html" || fail "README.html is no page of its own"
! grep -qi '<img' "$html" || fail "README.html shows a picture that is not shipped: $(grep -m1 -io '<img[^>]*>' "$html")"
for heading in "The skin editor" "The command-line skin tool" "Sound bank tools" "On Windows"; do
  grep -q "<h2>$heading</h2>" "$html" || fail "README.html has no section \"$heading\""
done
grep -q '<table>' "$html" || fail "README.html shows the README's tables as text"
grep -q 'Jürgen' "$html" || fail "README.html lost the README's letters outside ASCII"

# portable.txt: the marker of a portable copy, in plain ASCII.
printf '%s\r\n' \
  "This copy of Corvatex is portable: its settings are kept in corvatex.ini beside the" \
  "programs and its catalogue is the catalogue folder beside them. Nothing is written to the" \
  "registry or your profile. Delete this file to make the copy keep its settings in the" \
  "registry instead." >"$out/portable-expected.txt"
cmp -s "$out/$top/portable.txt" "$out/portable-expected.txt" || fail "portable.txt does not hold the marker's text"

grep -q 'MIT License' "$out/$top/LICENSE.txt" || fail "LICENSE.txt is not the licence"
echo "check_windows_zip: $zip holds what it should"
