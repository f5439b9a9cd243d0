#!/usr/bin/env bash
# cmake --install into a fresh prefix puts every file where a desktop, man and
# the editor look for it: the programs, the menu entry (valid), the icon at each
# size, the manual pages (as written, and well-formed for groff), and the starter
# catalogue, whole, where the editor looks for it beside its bin folder; and the
# files that only the Debian package adds.
# Usage: check_install.sh <build dir> <source dir> <program>...
set -euo pipefail
build=$1 source=$2
shift 2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "check_install: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

for program in "$@"; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is missing"
  page="$prefix/share/man/man1/$program.1"
  cmp -s "$page" "$source/docs/man/$program.1" || fail "$page differs from docs/man/$program.1"
  warnings=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z "$page" 2>&1)
  [ -z "$warnings" ] || fail "$page: $warnings"
  for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS" EXAMPLES; do
    grep -q "^\.SH \"\?$section\"\?\$" "$page" || fail "$page has no $section section"
  done
done

case " $* " in *" corvatex "*)
  entry="$prefix/share/applications/corvatex.desktop"
  desktop-file-validate "$entry" || fail "$entry is not a valid desktop entry"
  grep -qx 'Exec=corvatex %f' "$entry" || fail "$entry: Exec does not pass the file"
  # "Open with" for every picture the editor loads as a skin.
  for type in image/bmp image/gif image/jpeg image/png; do
    grep '^MimeType=' "$entry" | tr ';=' '\n\n' | grep -qx "$type" || fail "$entry: no MimeType $type"
  done
  for size in 32 48 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/corvatex.png"
    file -b "$icon" | grep -q "PNG image data, $size x $size," || fail "$icon is not a $size px PNG"
  done
  # The editor finds the starter catalogue at ../share/corvatex/catalogue from bin/.
  diff -r "$source/sample/catalogue" "$prefix/bin/../share/corvatex/catalogue" >/dev/null ||
    fail "the starter catalogue is not installed whole"
  ;;
esac
# What only the Debian package adds: the pages compressed, copyright, changelog.
cmake --install "$build" --prefix "$prefix" --component debian >/dev/null
for program in "$@"; do
  gzip -dc "$prefix/share/man/man1/$program.1.gz" | cmp -s - "$source/docs/man/$program.1" ||
    fail "share/man/man1/$program.1.gz is not docs/man/$program.1 compressed"
done
grep -q '^License: Expat$' "$prefix/share/doc/corvatex/copyright" || fail "no copyright file"
gzip -dc "$prefix/share/doc/corvatex/changelog.gz" | head -1 | grep -q '^corvatex (' ||
  fail "no changelog"
echo "check_install: $* installed as expected"
