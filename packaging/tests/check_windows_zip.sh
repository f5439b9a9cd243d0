#!/usr/bin/env bash
# The Windows zip: the console tools and the installer stub byte for byte as
# built, README.txt (the sound-bank tools' section) and LICENSE.txt, both with
# CR LF line ends and nothing else in the zip.
# Usage: check_windows_zip.sh <zip> <windows bin dir>
set -euo pipefail
zip=$1 bin=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "check_windows_zip: $*" >&2; exit 1; }

(cd "$out" && cmake -E tar xf "$zip")
expected="LICENSE.txt README.txt bankbuild.exe bankdump.exe plexsetup.exe"
actual=$(cd "$out" && ls | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')
[ "$actual" = "$expected" ] || fail "holds \"$actual\", not \"$expected\""
for exe in bankbuild.exe bankdump.exe plexsetup.exe; do
  cmp -s "$out/$exe" "$bin/$exe" || fail "$exe differs from the build"
done
for text in README.txt LICENSE.txt; do
  [ -s "$out/$text" ] || fail "$text is empty"
  # Every line ends in CR LF: no LF without a CR before it.
  lf=$(tr -cd '\n' < "$out/$text" | wc -c)
  crlf=$(grep -c $'\r$' "$out/$text" || true)
  [ "$lf" -eq "$crlf" ] || fail "$text: $lf lines, $crlf of them end in CR LF"
done
head -1 "$out/README.txt" | grep -q '^Sound bank tools' || fail "README.txt does not start with its heading"
for word in bankdump bankbuild sfx.SDT sfx.RAW sfx.INF; do
  grep -q "$word" "$out/README.txt" || fail "README.txt does not mention $word"
done
! grep -q '```' "$out/README.txt" || fail "README.txt keeps Markdown code fences"
grep -q 'MIT License' "$out/LICENSE.txt" || fail "LICENSE.txt is not the licence"
echo "check_windows_zip: $zip holds what it should"
